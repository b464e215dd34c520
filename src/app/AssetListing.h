// The JSON listing of what the asset pack holds: symbols with frames and labels, sounds with lengths.
#pragma once
#include <nlohmann/json.hpp>

namespace rt {
class Library;
}

nlohmann::json listAssets(const rt::Library& library);
