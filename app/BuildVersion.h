#pragma once
// What this build is: the version the build writes from the project version
// and the commit (cmake/QuenloVersion.cmake), and the program's licence.
#include <string_view>

namespace BuildVersion {

// "0.2.0": the version players and packages compare.
std::string_view Version();
// "0.2.0+210.gccd70a8": the version with the commit it was built from
// (the same as Version() for a build outside a git checkout).
std::string_view FullVersion();
// The commit's date, YYYY-MM-DD.
std::string_view ReleaseDate();
// "Copyright (c) <years> The Quenlo developers".
std::string_view Copyright();
// The whole text of the program's licence (LICENSE).
std::string_view LicenceText();

}  // namespace BuildVersion
