#pragma once

// A page of the form whose controls are built after the window's first frame (or earlier, when
// something needs them first), from the page's own .ui file into its empty page widget.
//
// The window's code reaches the page's controls only through `->`, which first has the form
// build every page not yet built (`Form::buildPages`), so no handler ever finds a control
// missing. `Form::buildPages` calls `build` for each page, in tab order.

#include <memory>

template <class Form, class PageUi> class LaterPage
{
public:
    explicit LaterPage(Form& form) : form_(form) {}

    PageUi* operator->() const
    {
        if (!ui_)
            form_.buildPages();
        return ui_.get();
    }

    // Creates the page's controls inside `page`, its empty page widget, unless they are there.
    template <class PageWidget> void build(PageWidget* page)
    {
        if (ui_)
            return;
        ui_ = std::make_unique<PageUi>();
        ui_->setupUi(page);
    }

private:
    Form& form_;
    std::unique_ptr<PageUi> ui_;
};
