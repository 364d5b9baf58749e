// The third logo shrinking into its place.
#pragma once

void SceneLogoZoom();

extern double logoZoom;  // ten times logo3's scale: 64 down to 10
