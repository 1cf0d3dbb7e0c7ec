#pragma once
// One case of a table of texts: the text given and the text expected of it,
// both in UTF-8.

struct TextCase {
    const char *given;
    const char *expected;
};
