/*
 * Lists the component's light and fog fields under the names the describer knows them by, then
 * registers the type; starting values come from the member initialisers in the class itself.
 */
#include "engine/render/render_settings.h"

namespace corvane {

void RenderSettings::describe(ComponentDescriber<RenderSettings>& d) {
  d.field<&RenderSettings::ambient_light>("ambient_light")
      .field<&RenderSettings::fog>("fog")
      .field<&RenderSettings::fog_color>("fog_color")
      .field<&RenderSettings::fog_start_distance>("fog_start_distance")
      .field<&RenderSettings::fog_end_distance>("fog_end_distance")
      .field<&RenderSettings::sky_light>("sky_light")
      .field<&RenderSettings::ground_light>("ground_light");
}
CORVANE_REGISTER_COMPONENT(RenderSettings);

}  // namespace corvane
