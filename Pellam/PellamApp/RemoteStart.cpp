#include "PellamApp/RemoteStart.h"
