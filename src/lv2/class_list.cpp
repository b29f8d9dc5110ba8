// RegisterClasses for an LV2 binary, with the adapter's class records: the same checks and
// messages the VST3 factory gives, from the framework's one implementation.
#include "lv2/class_list.h"

#include "framework/plugin/class_publication.h"
#include "framework/plugin/registration.h"

namespace corvan::lv2 {
namespace {

constinit plugin::ClassPublication<registeredClass> publishedList;

}  // namespace

const RegisteredClassList* registeredClasses() noexcept { return publishedList.current(); }

void releaseClassList() noexcept {
  publishedList.release();
  plugin::releaseFactoryInfo();
}

}  // namespace corvan::lv2

namespace corvan::plugin {

// The plug-in URI is derived from the identifier, so equal identifiers would collide.
Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins) {
  return lv2::publishedList.publishClasses(
      plugins,
      [](const std::shared_ptr<Plugin>& entry, Info info) {
        return lv2::registeredClass{entry, std::move(info)};
      },
      [](const lv2::registeredClass& earlier, const lv2::registeredClass& record) {
        return earlier.info.ID == record.info.ID;
      });
}

}  // namespace corvan::plugin
