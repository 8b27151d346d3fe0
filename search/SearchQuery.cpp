#include "SearchQuery.h"

void ResetSearchCriteria() {}
