// The moduleinfo command: the bundle's moduleinfo.json from what the factory reports.
#include "tools/tovra/moduleinfo_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/tovra/arguments.h"
#include "tools/tovra/bundle.h"
#include "tools/tovra/factory_records.h"

namespace tovra::tool {
namespace {

// Builds a JSON description of a bundle from what its plug-in factory reports, and prints it or
// writes it to a named file. RunModuleInfo loads the bundle, reads the factory record, asks for
// the extended factory interface to get more detail per class, and joins the text by hand, with
// quoted escaping the strings. The module version comes from the command line, else from the
// bundle's existing listing, else from the first class that reports one. Helpers that can fail
// return the reason as text, empty on success.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control characters;
  // they are copied unchanged.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
// Splits at each bar and skips empty parts: "Fx||Reverb" gives ["Fx", "Reverb"], and an empty
// string gives [].
std::string subCategoryArray(const std::string& joined) {
  std::string out = "[";
  size_t start = 0;
  bool first = true;
  // After a trailing bar `start` equals the size, which substr still accepts; the part is then
  // empty and the loop ends at the break.
  while (start <= joined.size() && !joined.empty()) {
    size_t bar = joined.find('|', start);
    std::string part = joined.substr(start, bar == std::string::npos ? bar : bar - start);
    if (!part.empty()) {
      out += (first ? "" : ", ") + quoted(part);
      first = false;
    }
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out + "]";
}

// The bundle's name without the directory and the .vst3 extension.
std::string moduleName(const std::string& bundlePath) {
  // Trailing slashes go first, or "/x/Foo.vst3/" would give an empty name instead of "Foo".
  std::string path = bundlePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the whole path is the
  // name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // A name that is nothing but the extension is kept, so it does not become empty.
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0)
    name.resize(name.size() - 5);
  return name;
}

// The module version an existing moduleinfo.json of the bundle carries, or empty: a listing
// without --version keeps the module's own version.
std::string existingModuleVersion(const std::string& bundlePath) {
  // A file that cannot be opened counts as having no version, and the caller goes on to its next
  // source.
  std::FILE* file = std::fopen((bundlePath + "/Contents/Resources/moduleinfo.json").c_str(), "r");
  if (file == nullptr) return "";
  std::string text;
  char buffer[4096];
  for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) {
    text.append(buffer, read);
  }
  std::fclose(file);
  // The top-level key is the first "Version" at two spaces' indent, as this tool writes it.
  const std::string key = "\n  \"Version\": \"";
  // The versions of the classes are indented by six spaces, so they do not match this key.
  size_t at = text.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  size_t end = text.find('"', at);
  return end == std::string::npos ? "" : text.substr(at, end - at);
}

// Writes beside the target and renames over it, so a failed write leaves an existing file as it
// was and readers never see half a listing. The temporary file shares the target's directory
// because rename does not work across file systems.
std::string writeFileAtomically(const std::string& path, const std::string& content) {
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (file == nullptr) return path + ": " + std::strerror(errno);
  bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // fclose flushes what is still buffered, so a full disk may show up only here. It is tested
  // first so that the file is closed even after a short write.
  if (std::fclose(file) != 0 || !written) {
    unlink(temporary.c_str());
    return path + ": could not write the file";
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // The reason is taken before unlink, which may change errno.
    std::string reason = std::strerror(errno);
    unlink(temporary.c_str());
    return path + ": " + reason;
  }
  return "";
}

}  // namespace

// Nothing is printed or written until the whole text is built, so a failure while reading the
// factory leaves no partial listing.
int RunModuleInfo(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors) {
  const auto fail = CommandFailure(errors, "moduleinfo");
  Arguments arguments;
  if (std::string failure = arguments.Parse(words, {"output", "version"}); !failure.empty()) {
    return fail(failure);
  }
  if (arguments.positional().size() > 1) return fail("takes at most one bundle");
  const std::string bundlePath =
      arguments.positional().empty() ? DefaultBundlePath() : arguments.positional()[0];
  Bundle bundle;
  if (std::string failure = bundle.Load(bundlePath); !failure.empty()) return fail(failure);
  vst3::IPluginFactory* factory = bundle.factory();
  vst3::PFactoryInfo factoryInfo{};
  if (factory->vtbl->getFactoryInfo(factory, &factoryInfo) != vst3::kResultOk) {
    return fail(bundlePath + ": getFactoryInfo failed");
  }
  // A successful query hands over a reference, given back by the release after the loop. If the
  // factory lacks the interface this stays null and classes get the basic values.
  IPluginFactory2* extended = nullptr;
  {
    void* object = nullptr;
    if (factory->vtbl->unknown.queryInterface(
            factory, reinterpret_cast<const char*>(vst3::kIPluginFactory2Iid.bytes), &object) ==
            vst3::kResultOk &&
        object != nullptr) {
      extended = static_cast<IPluginFactory2*>(object);
    }
  }
  const std::string vendor = Bounded(factoryInfo.vendor, sizeof(factoryInfo.vendor));
  const std::string givenVersion = arguments.last("version", "");

  std::string classes;
  std::string firstVersion;
  // Failures in the loop are kept here rather than returned at once, so that the release below is
  // still reached.
  std::string failure;
  int32_t count = factory->vtbl->countClasses(factory);
  for (int32_t index = 0; index < count && failure.empty(); ++index) {
    vst3::PClassInfo info{};
    if (factory->vtbl->getClassInfo(factory, index, &info) != vst3::kResultOk) {
      failure = bundlePath + ": getClassInfo(" + std::to_string(index) + ") failed";
      break;
    }
    // A basic class record (IPluginFactory only) has no version, SDK version or sub-categories;
    // a reader that loads the library sees them empty, and so must one that reads this file.
    std::string category = Bounded(info.category, sizeof(info.category));
    // These defaults stand when there is no extended record: the factory's vendor, empty texts and
    // zero flags. An extended record replaces them all, even with empty text.
    std::string classVendor = vendor, version, subCategories, sdkVersion;
    uint32_t classFlags = 0;
    PClassInfo2 more{};
    if (extended != nullptr &&
        extended->vtbl->getClassInfo2(extended, index, &more) == vst3::kResultOk) {
      classVendor = Bounded(more.vendor, sizeof(more.vendor));
      version = Bounded(more.version, sizeof(more.version));
      subCategories = Bounded(more.subCategories, sizeof(more.subCategories));
      sdkVersion = Bounded(more.sdkVersion, sizeof(more.sdkVersion));
      classFlags = more.classFlags;
    }
    // Keeps the first version that is not empty: classes reporting "" and then "1.2" give "1.2".
    if (firstVersion.empty()) firstVersion = version;
    // The separator goes before each object but the first, since JSON allows no comma after the
    // last.
    classes += std::string(index == 0 ? "" : ",\n") + "    {\n" +
               "      \"CID\": " + quoted(HexID(info.cid)) + ",\n" +
               "      \"Category\": " + quoted(category) + ",\n" +
               "      \"Name\": " + quoted(Bounded(info.name, sizeof(info.name))) + ",\n" +
               "      \"Vendor\": " + quoted(classVendor) + ",\n" +
               "      \"Version\": " + quoted(version) + ",\n" +
               "      \"SDKVersion\": " + quoted(sdkVersion) + ",\n" +
               (subCategories.empty()
                    ? ""
                    : "      \"Sub Categories\": " + subCategoryArray(subCategories) + ",\n") +
               "      \"Class Flags\": " + std::to_string(classFlags) + ",\n" +
               "      \"Cardinality\": " + std::to_string(info.cardinality) + "\n" + "    }";
  }
  // Must come before the returns below, while the bundle is still loaded.
  if (extended != nullptr) extended->vtbl->factory.unknown.release(extended);
  if (!failure.empty()) return fail(failure);

  std::string moduleVersion = givenVersion;
  // An empty --version counts as not given.
  if (moduleVersion.empty()) moduleVersion = existingModuleVersion(bundlePath);
  if (moduleVersion.empty()) moduleVersion = firstVersion;
  // Gives bare JSON literals, which must not go through quoted.
  auto flag = [&](int32_t bit) { return (factoryInfo.flags & bit) != 0 ? "true" : "false"; };
  // With no classes the array holds only white space, which is still valid JSON.
  std::string json =
      "{\n"
      "  \"Name\": " +
      quoted(moduleName(bundlePath)) + ",\n" + "  \"Version\": " + quoted(moduleVersion) + ",\n" +
      "  \"Factory Info\": {\n" + "    \"Vendor\": " + quoted(vendor) + ",\n" +
      "    \"URL\": " + quoted(Bounded(factoryInfo.url, sizeof(factoryInfo.url))) + ",\n" +
      "    \"E-Mail\": " + quoted(Bounded(factoryInfo.email, sizeof(factoryInfo.email))) + ",\n" +
      "    \"Flags\": {\n" + "      \"Unicode\": " + flag(vst3::PFactoryInfo::kUnicode) + ",\n" +
      "      \"Classes Discardable\": " + flag(vst3::PFactoryInfo::kClassesDiscardable) + ",\n" +
      "      \"Component Non Discardable\": " + flag(vst3::PFactoryInfo::kComponentNonDiscardable) +
      "\n" + "    }\n" + "  },\n" + "  \"Classes\": [\n" + classes + "\n  ]\n" + "}\n";

  // Without --output the listing goes to standard output; the bundle's own file is written
  // only when it is named.
  std::string output = arguments.last("output", "-");
  if (output == "-") {
    std::fputs(json.c_str(), out);
    return 0;
  }
  if (std::string reason = writeFileAtomically(output, json); !reason.empty()) return fail(reason);
  return 0;
}

}  // namespace tovra::tool
