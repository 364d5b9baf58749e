// The manual's pages, opened from the title menu.
#pragma once

void SceneManual();
