#pragma once
// tinygltf as the mesh loader uses it: only meshes are read, images are never decoded and no file
// beside the .glb is opened. Every file that includes tinygltf includes it through here.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
