#pragma once
// One primitive shape of a model, drawn relative to its object: offset, rotation (Euler degrees)
// and size in the object's space. Models are several of these, on one object or on children.
//
// Poses: when `bone` names a bone (engine/animation/pose.h) and the object or an ancestor has a
// PoseSource (Animation, Animator), the part follows that bone of the current pose. Body bones
// turn about the rig's joints (see pose_rig.h); machine bones (rotor, turret, wheels...) about
// the part's own centre; `custom_pivot` sets the point instead (object space).
//
// Material properties by name, as the game sets them: "_Color" is `color`, "_TintColor" a tint
// multiplied over it (white by default; its alpha fades the part), "_MainTex" the picture laid
// over the shape. Other names are kept and read back but do not change the drawing.
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/pose.h"
#include "engine/runtime/matrix.h"
#include "engine/runtime/registry.h"
#include "engine/ui/picture.h"

namespace corvane {

enum class PrimitiveShape : uint8_t { Box, Sphere, Capsule, Cylinder, Quad };
// "box", "sphere", "capsule", "cylinder", "quad".
std::optional<PrimitiveShape> primitive_shape_from_name(std::string_view name);

class PrimitiveRenderer : public Component {
  CORVANE_COMPONENT(PrimitiveRenderer)
 public:
  static void describe(ComponentDescriber<PrimitiveRenderer>& d);

  std::string shape = "box";
  Color color = Color::white();
  Vec3 offset;
  Vec3 rotation;  // Euler degrees
  Vec3 size{1, 1, 1};
  AssetRef<Picture> texture;
  std::string bone;  // empty: not posed
  bool custom_pivot = false;
  Vec3 pivot;
  // Cleared when a ParticleEmitter's sprites stand in for the part; drawing only.
  bool drawn = true;

  void set_shape(PrimitiveShape s);
  PrimitiveShape shape_kind() const { return shape_; }
  // The bone this part follows, if any.
  std::optional<Bone> bone_kind() const { return bone_; }

  void set_color(Name property, Color value);
  void set_color(Color value) { color = value; }
  // Unset properties read as white.
  Color get_color(Name property) const;
  bool has_property(Name property) const;
  void set_texture(Name property, AssetRef<Picture> picture);
  AssetRef<Picture> get_texture(Name property) const;

  // The colour drawn: color times tint.
  Color final_color() const;
  // Object-space matrix of the part at rest: offset, rotation, size.
  Mat4 part_matrix() const;

 protected:
  void awake() override;

 private:
  PrimitiveShape shape_ = PrimitiveShape::Box;
  std::optional<Bone> bone_;
  Color tint_ = Color::white();
  std::vector<std::pair<Name, Color>> other_colors_;
  std::vector<std::pair<Name, AssetRef<Picture>>> other_textures_;
};

}  // namespace corvane
