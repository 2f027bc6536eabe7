#include "deferments_fixture.h"
