/*
 * Keeps a part's authored fields and the resolved values behind shape_kind and bone_kind. awake
 * turns the shape and bone names into shape_ and bone_; the property calls route "_Color",
 * "_TintColor" and "_MainTex" to members of their own and hold other names in small lists. Writing
 * the shape string after awake does not alter shape_, so a change at run time goes through
 * set_shape.
 */
#include "engine/render/primitive_renderer.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"

namespace corvane {

std::optional<PrimitiveShape> primitive_shape_from_name(std::string_view name) {
  if (name == "box" || name == "cube") return PrimitiveShape::Box;
  if (name == "sphere") return PrimitiveShape::Sphere;
  if (name == "capsule") return PrimitiveShape::Capsule;
  if (name == "cylinder") return PrimitiveShape::Cylinder;
  if (name == "quad") return PrimitiveShape::Quad;
  return std::nullopt;
}

// The tint and the other named properties are not described fields; they are set through the
// property calls.
void PrimitiveRenderer::describe(ComponentDescriber<PrimitiveRenderer>& d) {
  d.field<&PrimitiveRenderer::shape>("shape")
      .field<&PrimitiveRenderer::color>("color")
      .field<&PrimitiveRenderer::offset>("offset")
      .field<&PrimitiveRenderer::rotation>("rotation")
      .field<&PrimitiveRenderer::size>("size")
      .field<&PrimitiveRenderer::texture>("texture")
      .field<&PrimitiveRenderer::bone>("bone")
      .field<&PrimitiveRenderer::custom_pivot>("custom_pivot")
      .field<&PrimitiveRenderer::pivot>("pivot");
}
CORVANE_REGISTER_COMPONENT(PrimitiveRenderer);

void PrimitiveRenderer::awake() {
  if (auto s = primitive_shape_from_name(shape)) {
    shape_ = *s;
  } else {
    log_engine("render", "'" + game_object().path() + "': unknown primitive shape '" + shape +
                             "'; drawing a box");
    shape_ = PrimitiveShape::Box;
  }
  // An empty name leaves the part unposed silently; an unknown one does the same but is logged.
  bone_.reset();
  if (!bone.empty()) {
    bone_ = bone_from_name(bone);
    if (!bone_)
      log_engine("render",
                 "'" + game_object().path() + "': unknown bone '" + bone + "'; not posed");
  }
}

void PrimitiveRenderer::set_shape(PrimitiveShape s) {
  // Indexed by the enum value, so the order must match PrimitiveShape. Updating the string too
  // means a later awake resolves to the same shape.
  static constexpr std::string_view names[] = {"box", "sphere", "capsule", "cylinder", "quad"};
  shape_ = s;
  shape = std::string(names[static_cast<int>(s)]);
}

void PrimitiveRenderer::set_color(Name property, Color value) {
  if (property == "_Color"_n) {
    color = value;
  } else if (property == "_TintColor"_n) {
    tint_ = value;
  } else {
    // Replacing in place keeps one entry per name, which lets get_color stop at the first match.
    for (auto& [name, c] : other_colors_)
      if (name == property) {
        c = value;
        return;
      }
    other_colors_.emplace_back(property, value);
  }
}

Color PrimitiveRenderer::get_color(Name property) const {
  if (property == "_Color"_n) return color;
  if (property == "_TintColor"_n) return tint_;
  for (const auto& [name, c] : other_colors_)
    if (name == property) return c;
  return Color::white();
}

bool PrimitiveRenderer::has_property(Name property) const {
  // These three report true even with no picture set; other names count once a colour or texture
  // has been stored.
  if (property == "_Color"_n || property == "_TintColor"_n || property == "_MainTex"_n) return true;
  for (const auto& [name, c] : other_colors_)
    if (name == property) return true;
  for (const auto& [name, t] : other_textures_)
    if (name == property) return true;
  return false;
}

void PrimitiveRenderer::set_texture(Name property, AssetRef<Picture> picture) {
  if (property == "_MainTex"_n) {
    texture = std::move(picture);
    return;
  }
  // Textures have a list apart from the colours, so one name may hold both.
  for (auto& [name, t] : other_textures_)
    if (name == property) {
      t = std::move(picture);
      return;
    }
  other_textures_.emplace_back(property, std::move(picture));
}

AssetRef<Picture> PrimitiveRenderer::get_texture(Name property) const {
  if (property == "_MainTex"_n) return texture;
  for (const auto& [name, t] : other_textures_)
    if (name == property) return t;
  return {};
}

// The product is per channel and not clamped: alpha 0.8 with tint alpha 0.5 gives 0.4.
Color PrimitiveRenderer::final_color() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

// Size applies first, so it scales along the part's own axes before the rotation: a capsule 2 high
// with size.y 0.5 becomes 1 high.
Mat4 PrimitiveRenderer::part_matrix() const {
  return Mat4::trs(offset, Quat::euler(rotation), size);
}

}  // namespace corvane
