// The tool windows other than the NFC-e screen, as the program registry opens them.
#include "invoicing/telas/tests/FerramentasTeste.h"
