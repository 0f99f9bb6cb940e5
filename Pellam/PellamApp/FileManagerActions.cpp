#include "PellamApp/FileManagerActions.h"
