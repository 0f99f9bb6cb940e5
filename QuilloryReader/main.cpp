// QuilloryReader: reads the text of picture files for the application, three at a time, over JSON lines.
#include "PictureReading.h"
#include "ReaderTool.h"

int main()
{
    pellam::reader::run(&pellam::reader::readPicture);
}
