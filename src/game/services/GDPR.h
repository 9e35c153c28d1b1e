#pragma once
/// The data-protection consent check. When it starts it asks an IP-geolocation
/// service (one HTTP GET off the main thread, 3 s at most) for the country of the
/// device's public address, and shows the consent panel when that country is on
/// its list, or for every country with `useForAll`. Any failure, a malformed
/// answer or an oversized one counts as "show the panel" (the safe choice). The
/// player's acceptance is remembered under the preference key "gdpr" (1), after
/// which the panel never shows again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class HttpRequest;
}

namespace game {

class GDPR : public engine::Component {
public:
    /// Show the panel whatever the country.
    bool useForAll = false;
    /// Compare with euCountryList (true) or altCountryList (false).
    bool useECCountry = true;
    /// Greece and the United Kingdom under both spellings: the statistics office's "EL" and
    /// "UK", and the "GR" and "GB" that look-up services answer with.
    std::vector<std::string> euCountryList = {"US", "ES", "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "EL", "GR",
                                              "FR", "HR", "IT", "CY", "LV", "LT", "LU", "HU", "MT", "NL",
                                              "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "UK", "GB"};
    std::vector<std::string> altCountryList;
    std::string privacyUrl;
    std::string termsUrl;
    /// The consent panel (scene data); shown by ShowGDPR, hidden by Accept.
    engine::Ref<engine::GameObject> panelGDPR;
    /// The geolocation service's address (empty: no request, the panel shows).
    std::string endpoint;
    /// Seconds the look-up may take.
    float timeoutSeconds = 3.0f;

    GDPR();
    ~GDPR() override;

    /// Reads "gdpr" (default 0); shows the panel when consent is not on record.
    void ShowGDPR();
    /// The accept button: "gdpr" = 1, consent on record, the panel hides.
    void Accept();
    void OpenPrivacy();
    void OpenTerms();
    /// Whether consent is on record (as last read or accepted).
    bool Accepted() const { return accept_; }
    /// Reports may leave the device: consent is on record, or the check is over and
    /// found no consent needed.
    bool SendingAllowed() const { return accept_ || (_checkDone && !_panelWanted); }
    /// True while the look-up is still out.
    bool LookingUp() const { return _request != nullptr; }
    /// Whether the look-up's answer has been handled.
    bool CheckDone() const { return _checkDone; }
    /// The country taken from the answer ("" when none).
    const std::string& Country() const { return _country; }

    /// The text between the first `start` and the first `end` after it; "" when
    /// `source` lacks either.
    static std::string getBetween(const std::string& source, const std::string& start, const std::string& end);
    /// The country code in a geolocation answer: the piece between "countryCode"
    /// and "region" must read `":"XX","` exactly; otherwise "".
    static std::string CountryFromAnswer(const std::string& answer);

    void Start() override;
    void Update() override;

private:
    /// Steps 3 to 5 of the check with the answer's text (or after a failure).
    void HandleAnswer(bool ok, const std::string& answer);
    bool accept_ = false;
    bool _checkDone = false;
    /// ShowGDPR ran: this player is asked for consent.
    bool _panelWanted = false;
    std::string _country;
    std::unique_ptr<engine::HttpRequest> _request;
};

}  // namespace game
