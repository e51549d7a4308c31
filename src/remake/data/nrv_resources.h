// The remake's application resources (its Mac resource forks) as the edition probe finds them.
#pragma once

#include <cstddef>

// 1 when the remake's resources are found under folder (null: the current one), path then
// holding where; may leave an SDL error text, which the caller clears.
int SdlFindNrvResources(const char* folder, char* path, size_t size);
