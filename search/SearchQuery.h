#pragma once

// The remembered search criteria and the restriction query they build.

// Empties the remembered criteria and their list selections (at start-up).
void ResetSearchCriteria();
