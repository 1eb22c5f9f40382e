#pragma once
// A look at a picture file's structure before it is decoded. A PNG chunk may claim up to 2 GB of
// data, and the decoder reserves what the chunk claims before reading it: a damaged or hostile
// sprite would ask for gigabytes. Every chunk must fit in the bytes the file actually holds.
#include <string>
#include <string_view>

namespace engine {

// Empty when `bytes` may be handed to the decoder; otherwise why not ("a chunk runs past the end").
std::string PictureProblem(std::string_view bytes);

}  // namespace engine
