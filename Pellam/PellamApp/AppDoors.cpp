#include "PellamApp/AppDoors.h"
