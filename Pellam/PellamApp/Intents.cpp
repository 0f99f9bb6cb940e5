#include "PellamApp/Intents.h"
