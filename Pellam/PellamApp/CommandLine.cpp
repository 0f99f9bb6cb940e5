#include "PellamApp/CommandLine.h"
