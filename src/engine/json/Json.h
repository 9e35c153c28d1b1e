#pragma once
/// The JSON reading kit in one include: capped file reads, a nesting check
/// before parsing, syntax errors with their line and column, and typed field
/// reads that name the field's path and check its range (floats finite).
/// Only the forward declarations of nlohmann::json are pulled in here; a .cpp
/// that builds or walks documents includes the full library header itself.
#include "engine/json/JsonFields.h"
#include "engine/json/JsonText.h"
