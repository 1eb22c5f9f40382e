/*
 * Reads a data asset file into a new record of the type its "type" key names. ReadDataAsset does
 * the checking and binding; LoadDataAssetResource is the way in for the resource cache and adds
 * the checks on the reference and on the type the field asked for. Resources named by the asset's
 * own fields are loaded through the same cache during binding, so one asset can bring in others.
 */
#include "engine/scene/data_asset.h"

#include "engine/core/content_error.h"
#include "engine/core/reflect.h"
#include "engine/scene/error_location.h"

namespace engine {
namespace {

// Assets live outside scenes: their fields may name resources but no objects.
class AssetBindContext final : public BindContext {
 public:
  explicit AssetBindContext(ResourceCache& cache) : cache_(cache) {}
  GameObject* ResolveObject(const nlohmann::json&) override {
    throw ContentError("a data asset cannot refer to scene objects");
  }
  std::shared_ptr<void> ResolveResource(std::string_view kind, const nlohmann::json& reference,
                                        const std::type_info& type) override {
    try {
      return cache_.Load(kind, reference, type);
    } catch (const ContentError& e) {
      // An error from inside the other file leaves as ReferencedFileError, which ReadDataAsset
      // catches below. It carries the address of `reference`, so the JSON being bound must outlive
      // it.
      RethrowForBinding(e, reference);
    }
  }

 private:
  ResourceCache& cache_;
};

}  // namespace

std::string DataAssetFile(std::string_view path) { return std::string(path) + ".json"; }

std::shared_ptr<void> ReadDataAsset(ResourceCache& cache, const std::string& path, const TypeInfo* expected) {
  // Checked before the extension is added: an empty path would otherwise become ".json" and pass
  // as a file name.
  CheckContentPath(path);
  const std::string file = DataAssetFile(path);
  const nlohmann::json json = cache.content().ReadReferencedJson(file);
  if (!json.is_object()) throw ContentError(file, "", "", "expected an object {\"type\": TYPE, ...}");
  auto typeKey = json.find("type");
  if (typeKey == json.end() || !typeKey->is_string()) {
    throw ContentError(file, "", "type", "expected the name of the asset's record type");
  }
  const std::string& typeName = typeKey->get_ref<const std::string&>();
  const TypeInfo* info = TypeRegistry::Get().Find(typeName);
  if (info == nullptr) throw ContentError(file, "", "type", "unknown record type '" + typeName + "'");
  if (!info->isRecord()) throw ContentError(file, "", "type", "'" + typeName + "' is not a record type");
  // Types are compared by the address of their TypeInfo, not by name.
  if (expected != nullptr && info != expected) {
    throw ContentError(file, "", "type", "is a " + typeName + ", the field needs a " + expected->name());
  }
  std::shared_ptr<void> record = info->CreateRecord();
  AssetBindContext context(cache);
  try {
    info->Bind(record.get(), json, context, {"type"});
  } catch (const ContentError& e) {
    throw LocateError(e, file, "", e.field());
  } catch (const ReferencedFileError& e) {
    // The field inside the error belongs to the other file, so the referring field is looked up by
    // the JSON value that named it: a broken file behind {"icon": {...}} is reported as referred
    // to from "icon".
    throw LocateError(e.error, file, "", KeyHolding(json, e.reference));
  }
  return record;
}

std::shared_ptr<void> LoadDataAssetResource(const nlohmann::json& reference,
                                            const std::type_info& requestedType, ResourceContext& context) {
  // Throws when the reference has no string path, so the code below can count on having one.
  const std::string& path = context.path();
  for (auto it = reference.begin(); it != reference.end(); ++it) {
    if (it.key() != kDataAssetKind)
      throw ContentError("unknown key '" + it.key() + "' in an asset reference");
  }
  const TypeInfo* expected = FindTypeInfo(requestedType);
  if (expected == nullptr || !expected->isRecord())
    throw ContentError("the field's record type is not registered");
  return ReadDataAsset(context.cache(), path, expected);
}

}  // namespace engine
