// tinygltf's own code, compiled once. Its writer names std::ofstream even without its file access.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "engine/media/tinygltf_config.h"
