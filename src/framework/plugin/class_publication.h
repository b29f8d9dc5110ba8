// The registered classes as a format adapter keeps them: an immutable list of the adapter's own
// per-class records, published behind an atomic pointer and replaced whole by every successful
// registration. The adapter linked into the binary implements RegisterClasses with
// publishClasses and answers the host's queries from current().
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "errors/format.h"
#include "framework/plugin/plugin.h"

namespace corvan::plugin {

template <typename Record>
class ClassPublication {
 public:
  using List = std::vector<Record>;

  // Constant-initialized, so registration from another library start-up routine works
  // whatever order the loader runs them in.
  constexpr ClassPublication() = default;

  // [any thread] The published list, or null before the first successful registration.
  // Published lists live until release, so the pointer stays valid.
  const List* current() const noexcept {
    return published_.load(std::memory_order_acquire);  // pairs with the release exchange
  }

  // Validates the classes in host order, builds one record each with
  // makeRecord(plugin, Info) and publishes the list; sameClass(earlier, record) says whether
  // two records would name the same class for the host. Errors (and messages) as
  // RegisterClasses documents them; on error the earlier list stays in force.
  template <typename MakeRecord, typename SameClass>
  Error publishClasses(const std::vector<std::shared_ptr<Plugin>>& plugins, MakeRecord makeRecord,
                       SameClass sameClass) {
    if (plugins.empty()) return Errorf("register classes: at least one plugin is required");
    auto list = std::make_unique<List>();
    for (size_t i = 0; i < plugins.size(); ++i) {
      const auto& entry = plugins[i];
      if (!entry) return Errorf("register class %d: plugin is nil", i);
      Info info = entry->GetInfo();
      if (Error err = info.ValidateUID()) return Errorf("register class %d: %w", i, err);
      const std::string id = info.ID;
      Record record = makeRecord(entry, std::move(info));
      for (const Record& earlier : *list) {
        if (sameClass(earlier, record)) {
          return Errorf("register class %d: duplicate class ID for %q", i, id);
        }
      }
      list->push_back(std::move(record));
    }
    Kept& state = kept();
    std::lock_guard lock(state.registryMu);
    // release: the list is complete before any reader can see it.
    const List* previous = published_.exchange(list.release(), std::memory_order_acq_rel);
    if (previous != nullptr) state.replaced.emplace_back(previous);
    return Error();
  }

  // Frees the published and replaced lists. Only for the binary's own unloading, when no host
  // call can come any more: afterwards the publication is gone.
  void release() noexcept {
    delete published_.exchange(nullptr, std::memory_order_acq_rel);
    delete &kept();
  }

 private:
  struct Kept {
    // registryMu: serializes publications; taken only by registration.
    std::mutex registryMu;
    // Replaced lists are kept, never freed: a reader may still walk one, and registration
    // happens once per process (tests register a few more times).
    std::vector<std::unique_ptr<const List>> replaced;
  };

  static Kept& kept() {
    static Kept* instance = new Kept();  // never destroyed before release, see above
    return *instance;
  }

  std::atomic<const List*> published_{nullptr};
};

// Frees the vendor record SetFactoryInfo and CurrentFactoryInfo share; for the binary's own
// unloading only, as ClassPublication::release.
void releaseFactoryInfo() noexcept;

}  // namespace corvan::plugin
