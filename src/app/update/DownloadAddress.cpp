/*
 * Parses the text in strict mode and judges the resulting URL's parts; the yes-or-no form asks the
 * same function, so the two cannot disagree.
 */
#include "app/update/DownloadAddress.h"

namespace korv {

std::optional<QUrl> downloadAddress(const std::string& text)
{
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    const bool acceptable =
        url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() && url.userInfo().isEmpty();
    return acceptable ? std::optional<QUrl>(url) : std::nullopt;
}

bool isDownloadAddress(const std::string& text) { return downloadAddress(text).has_value(); }

}  // namespace korv
