#include "PellamApp/FileManagerService.h"
