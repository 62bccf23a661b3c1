#pragma once
// Which game made a file: the version players see and the id of the exact sources built
// (a hash of them, made at build time), so a replay can tell it comes from another build.
namespace nebula {

const char* gameVersion();
// 16 hex digits.
const char* buildId();

}  // namespace nebula
