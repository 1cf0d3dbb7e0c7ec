#pragma once
// Fonts and image plugins need a QGuiApplication; tests make one, once, on the
// offscreen platform unless another is asked for.
void EnsureGuiApplication();
