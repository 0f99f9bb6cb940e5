#include "PellamApp/Updates.h"
