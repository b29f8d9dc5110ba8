// The product's fixed identity. The class identifiers decide the class ids hosts store in
// their projects, so none of these texts may ever change.
#pragma once

namespace tovra::product {

inline constexpr const char* kProductName = "TovraReverb";
inline constexpr const char* kVendor = "Tovra Audio";
inline constexpr const char* kVendorURL = "https://tovra.audio";
inline constexpr const char* kReverseDomainPrefix = "audio.tovra";
inline constexpr const char* kNormalClassID = "audio.tovra.tovrareverb";
inline constexpr const char* kRetainedClassID = "audio.tovra.tovrareverb.retained";
inline constexpr const char* kNormalClassName = "Tovra Reverb";
inline constexpr const char* kRetainedClassName = "Tovra Reverb (Retained)";
inline constexpr const char* kVersion = "1.0.0";
inline constexpr const char* kCategory = "Fx|Reverb";

}  // namespace tovra::product
