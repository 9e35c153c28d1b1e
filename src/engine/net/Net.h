#pragma once
/// The network module's public face: one HTTP request (a GET or a POST) run off the main thread.
#include "engine/net/HttpRequest.h"
