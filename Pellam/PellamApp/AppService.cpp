#include "PellamApp/AppService.h"
