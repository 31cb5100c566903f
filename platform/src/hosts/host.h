// host.h: the host interface, which lives in vantrel/host.h so the program's entry can choose a
// host. Kept here for the platform's own sources that include "hosts/host.h".
#pragma once

#include <vantrel/host.h>
