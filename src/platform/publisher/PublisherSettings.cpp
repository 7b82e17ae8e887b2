/*
 * Turns a JSON settings text into a checked PublisherSettings, or into nullopt plus one line of
 * error text. Load fetches the text and looks in a table of earlier results before handing it to
 * Parse. Parse works in stages, first the format number, then the fields, then their ranges, and
 * stops at the first problem, so error describes one problem at a time. That table is the only
 * state kept between calls.
 */
#include "platform/publisher/PublisherSettings.h"

#include <map>
#include <memory>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/resources/Resources.h"

namespace engine {

namespace {
// Reads one required field; false with `error` set when it is missing or of the wrong type.
template <class T>
bool Read(const nlohmann::json& doc, const char* key, T& out, const std::string& file, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        error = file + ": " + key + ": missing";
        return false;
    }
    // The type of the target field picks the check at compile time. Numbers other than uint64_t
    // take the last branch, so a float field accepts 15 as well as 15.0.
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) {
            error = file + ": " + key + ": expected a string";
            return false;
        }
        out = it->get<std::string>();
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        // The JSON parser stores only non-negative whole numbers as unsigned, so -1 and 1.0 are
        // both refused here.
        if (!it->is_number_unsigned()) {
            error = file + ": " + key + ": expected a non-negative integer";
            return false;
        }
        out = it->get<uint64_t>();
    } else {
        if (!it->is_number()) {
            error = file + ": " + key + ": expected a number";
            return false;
        }
        out = it->get<T>();
    }
    return true;
}

// Both ends are inclusive: with limits 0 and 1, a value of 1.0 passes and 1.5 fails.
bool Range(float v, float lo, float hi, const char* key, const std::string& file, std::string& error) {
    if (v >= lo && v <= hi) return true;
    error = fmt::format("{}: {}: {} is out of range [{}, {}]", file, key, v, lo, hi);
    return false;
}
}  // namespace

std::optional<PublisherSettings> PublisherSettings::Load(const std::string& resourceName, std::string& error) {
    std::optional<std::string> text = Resources::LoadText(resourceName);
    if (!text) {
        error = resourceName + ": cannot be read";
        return std::nullopt;
    }
    // Tools that keep what their games load read the same text every game: it is decoded once.
    using Decoded = std::map<std::pair<std::string, std::string>, PublisherSettings>;
    // A weak pointer does not keep the table alive by itself, and KeptTable may hand back null, so
    // both uses below test it first.
    static std::weak_ptr<Decoded> slot;
    auto decoded = Resources::KeptTable(slot);
    if (decoded)
        if (auto it = decoded->find({resourceName, *text}); it != decoded->end()) return it->second;
    auto settings = Parse(*text, resourceName, error);
    // Only successful results are stored; a bad text is parsed again each time and so sets error
    // each time. The key holds the whole text, so changed contents under the same name miss the
    // table. The text is moved from here and must not be read afterwards.
    if (settings && decoded) decoded->emplace(std::pair{resourceName, std::move(*text)}, *settings);
    return settings;
}

std::optional<PublisherSettings> PublisherSettings::Parse(const std::string& jsonText, const std::string& file,
                                                          std::string& error) {
    // The false argument turns exceptions off: broken syntax comes back as a discarded value,
    // tested next.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file + ": not a JSON object";
        return std::nullopt;
    }
    // Checked before the other fields, so a document of another format gets the version message
    // instead of a complaint about some missing field.
    int format = 0;
    if (!Read(doc, "format", format, file, error)) return std::nullopt;
    if (format != 1) {
        error = file + ": format: unsupported version " + std::to_string(format) + " (expected 1)";
        return std::nullopt;
    }
    PublisherSettings s;
    // The || chain ends at the first failed read, which keeps that read's message in error. The
    // half-filled s is local and never reaches the caller.
    if (!Read(doc, "interstitialUnitId", s.interstitialUnitId, file, error) ||
        !Read(doc, "rewardedUnitId", s.rewardedUnitId, file, error) ||
        !Read(doc, "bannerUnitId", s.bannerUnitId, file, error) ||
        !Read(doc, "loadLatency", s.loadLatency, file, error) || !Read(doc, "fillRate", s.fillRate, file, error) ||
        !Read(doc, "showFailureRate", s.showFailureRate, file, error) ||
        !Read(doc, "rateFailureRate", s.rateFailureRate, file, error) ||
        !Read(doc, "rewardedLength", s.rewardedLength, file, error) ||
        !Read(doc, "interstitialCloseDelay", s.interstitialCloseDelay, file, error) ||
        !Read(doc, "seed", s.seed, file, error) || !Read(doc, "adSourceName", s.adSourceName, file, error))
        return std::nullopt;
    if (!Range(s.loadLatency, 0.0f, 600.0f, "loadLatency", file, error) ||
        !Range(s.fillRate, 0.0f, 1.0f, "fillRate", file, error) ||
        !Range(s.showFailureRate, 0.0f, 1.0f, "showFailureRate", file, error) ||
        !Range(s.rateFailureRate, 0.0f, 1.0f, "rateFailureRate", file, error) ||
        !Range(s.rewardedLength, 0.0f, 600.0f, "rewardedLength", file, error) ||
        !Range(s.interstitialCloseDelay, 0.0f, 600.0f, "interstitialCloseDelay", file, error))
        return std::nullopt;
    return s;
}

}  // namespace engine
