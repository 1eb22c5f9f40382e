#pragma once
// The inventory: a paged list with one page per item category, in which the player equips the items
// he owns. The pages come from the screen's own ShopDatabase (the bullet shop: bullets, then trails;
// the gear screen: hats, then glasses, ...) and are rebuilt each time an inventory screen starts.
// Items not owned show a lock and ignore presses; the inventory never sells anything. At most three
// pages of cells are live: the shown one and its neighbours.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/shops/shop_category_obj.h"

namespace Torvex {

class ShopDatabase : public engine::Component {
 public:
  static inline engine::Ref<ShopDatabase> instance;  // the one created last

  std::vector<std::shared_ptr<const ShopCategoryObj>> shopCategoryObjs;  // the pages, in order

  static void Reflect(engine::TypeBuilder<ShopDatabase>& t) {
    t.Field("shopCategoryObjs", &ShopDatabase::shopCategoryObjs);
  }

 protected:
  void Awake() override { instance = this; }
};

class CategoryListItemController;

// One item cell.
class ShopListItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> selectedBorder;
  engine::Ref<engine::GameObject> selectedCheck;
  engine::Ref<engine::GameObject> lockImage;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> perk;
  int id = 0;
  ShopListItemObj::ShopListItemType itemType = ShopListItemObj::ShopListItemType::Bullet;
  engine::Ref<CategoryListItemController> categoryRef;

  void Init(const ShopListItemObj& obj);
  // Equips the item (hat and glasses: pressing the one worn takes it off).
  void OnItemClick();

  static void Reflect(engine::TypeBuilder<ShopListItem>& t);

 protected:
  void Start() override;
};

// One page: its title and its cells, laid out in a grid of `columns`.
class CategoryListItemController : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> subScroller;  // the page's own list; cells go into its content
  engine::Ref<engine::Text> categoryName;
  std::shared_ptr<const engine::Template> itemPrefab;
  std::vector<engine::Ref<ShopListItem>> listItemsRef;
  int columns = 3;
  engine::Vec2 cellSize{280, 280};
  engine::Vec2 spacing{30, 30};

  std::string title;  // the category's name, kept for the inventory's header

  void Init(const ShopCategoryObj& cfg);
  // Marks the cell whose id is `id` (0 or an unknown id: none).
  void UpdateBorder(int id);
  ShopListItem* FindCell(int id) const;

  static void Reflect(engine::TypeBuilder<CategoryListItemController>& t);
};

class InventoryController : public engine::Component {
 public:
  using InventoryHandler = engine::Event<>;
  using InventoryScrollHandler = engine::Event<CategoryListItemController*, int>;

  static inline engine::Ref<InventoryController> instance;

  engine::Ref<engine::ScrollRect> mainScroller;
  engine::Ref<engine::PageView> scrollSnapper;
  std::shared_ptr<const engine::Template> cateGoryListItemPrefab;
  engine::Ref<engine::Text> categoryText;
  std::vector<engine::Ref<CategoryListItemController>> categoryList;

  InventoryHandler onInit;
  InventoryScrollHandler onPageUpdate;

  void Init();
  void OnPageUpdate(int page);
  void OnPressExit();
  static ShopDatabase* shopDB() { return ShopDatabase::instance.Get(); }

  static void Reflect(engine::TypeBuilder<InventoryController>& t);

 protected:
  void Awake() override { instance = this; }
  void Start() override { Init(); }
};

}  // namespace Torvex
