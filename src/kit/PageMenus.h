#pragma once

class QWidget;
class TBannerMenu;

/// A page's top-level menu, named and captioned from its page's row (core/PageRows.h); null
/// for a name no row lists.
TBannerMenu* NewPageMenu(const char* name, QWidget* parent);
