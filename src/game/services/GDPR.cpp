/*
 * Decides whether the player must be asked for consent, from the country a look-up service names.
 * Start sends the request, Update polls it each frame, and HandleAnswer turns the result into a
 * decision; with no address, Start calls HandleAnswer as a failure at once. SendingAllowed reads
 * the flags these steps leave behind.
 */
#include "game/services/GDPR.h"

#include "engine/net/Net.h"
#include "engine/platform/Platform.h"
#include "game/data/PlayerPrefs.h"

namespace game {

GDPR::GDPR() = default;
// Defined here, where Net.h is included: the header only forward-declares HttpRequest, and the
// unique_ptr needs the full type to delete it.
GDPR::~GDPR() = default;

std::string GDPR::getBetween(const std::string& source, const std::string& start, const std::string& end) {
    if (source.find(start) == std::string::npos || source.find(end) == std::string::npos) return "";
    const size_t from = source.find(start) + start.size();
    // Searched from behind the start marker, so an end marker that occurs only before it gives ""
    // although the first test passed.
    const size_t to = source.find(end, from);
    if (to == std::string::npos) return "";
    return source.substr(from, to - from);
}

std::string GDPR::CountryFromAnswer(const std::string& answer) {
    const std::string piece = getBetween(answer, "countryCode", "region");
    // The piece `":"DE","` has eight characters, and the two from index 3 are "DE". A space after
    // the colon would make nine and give "".
    return piece.size() == 8 ? piece.substr(3, 2) : std::string();
}

void GDPR::Start() {
    if (endpoint.empty()) {
        engine::Log::Info("Consent check: no geolocation address is configured");
        HandleAnswer(false, "");
        return;
    }
    engine::HttpOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = 16u << 10;
    _request = engine::HttpRequest::Get(endpoint, options);
}

void GDPR::Update() {
    if (!_request || !_request->Done()) return;
    const engine::HttpResult result = _request->Result();
    // The result is already in a local, so the request can go; the null pointer keeps later frames
    // from handling it again.
    _request.reset();
    if (result.status != engine::HttpResult::Status::Ok) {
        engine::Log::Info(std::string("Consent check: ") + engine::HttpStatusName(result.status) + ": " + result.error);
        HandleAnswer(false, "");
        return;
    }
    HandleAnswer(true, result.body);
}

void GDPR::HandleAnswer(bool ok, const std::string& answer) {
    _checkDone = true;
    if (ok) {
        _country = CountryFromAnswer(answer);
        // An answer without a readable country is malformed: treated like a failure.
        if (_country.empty()) {
            engine::Log::Info("Consent check: the answer names no country");
            ShowGDPR();
            return;
        }
        if (!useForAll) {
            const std::vector<std::string>& list = useECCountry ? euCountryList : altCountryList;
            for (const std::string& code : list)
                if (code == _country) ShowGDPR();
            // With no match _panelWanted stays false while _checkDone is true, which lets
            // SendingAllowed pass without an acceptance.
            return;
        }
    }
    ShowGDPR();
}

void GDPR::ShowGDPR() {
    _panelWanted = true;
    accept_ = PlayerPrefs::GetInt("gdpr", 0) != 0;
    if (!accept_)
        if (engine::GameObject* panel = panelGDPR.Get()) panel->SetActive(true);
}

void GDPR::Accept() {
    PlayerPrefs::SetInt("gdpr", 1);
    PlayerPrefs::Save();
    accept_ = true;
    if (engine::GameObject* panel = panelGDPR.Get()) panel->SetActive(false);
}

void GDPR::OpenPrivacy() { engine::Platform::OpenURL(privacyUrl); }
void GDPR::OpenTerms() { engine::Platform::OpenURL(termsUrl); }

}  // namespace game
