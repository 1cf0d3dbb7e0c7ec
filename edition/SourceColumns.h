#pragma once

namespace orvessa::edition {

// The names of the source's five fields, as its header line and every fault
// about them give them.

inline constexpr char NumberColumn[] = "编号";
inline constexpr char TitleColumn[] = "标题";
inline constexpr char SummaryColumn[] = "内容1";
inline constexpr char ContentColumn[] = "内容2";
inline constexpr char PictureColumn[] = "图片";

} // namespace orvessa::edition
