// What a town's reply goes through after its SOAP body is taken: each cleaning the vendors' services
// need, done on the parsed document rather than on its text, so a value is never cut, joined or
// decoded where it was not escaped. Each vendor's client names its sequence in one table.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace kiv::fiscal::nfse {

enum class PassoLimpeza : std::uint8_t {
    // The reply parsed knowing the HTML names of the Portuguese letters ("&atilde;" ...), and each
    // element whose text is a document of its own (sent escaped) holding that document instead.
    Entidades,
    // The first XML declaration, or (Todas) each one: a parsed document holds none, so nothing to do.
    Declaracao,
    DeclaracoesTodas,
    // Blank text between elements dropped; the line breaks of a text and the blanks at its ends go.
    EspacosEntreTags,
    // Line feeds, returns and tabs of a text go; a "br" element becomes the line-break marker ";".
    QuebrasLinha,
    // The usual prefixes ("ns2:", "tc:" ...): every reader finds elements by local name.
    Prefixos,
    // A CDATA section holding a document becomes that document; any other becomes plain text.
    CData,
    // The element whose text is an escaped document holds that document ("&lt;" "&gt;" "&quot;").
    EscapesXml,
    // Control characters of a text become blanks (the letters, accents among them, are kept).
    SoImprimiveis,
};

struct SequenciaLimpeza {
    const char* nome;                 // the sequence's own name, where it has one
    std::array<PassoLimpeza, 6> passos;
    std::uint8_t quantos;
    const char* clientes;             // the vendors' clients that clean so, separated by ","

    [[nodiscard]] std::span<const PassoLimpeza> Passos() const { return {passos.data(), quantos}; }
};

// The 26 sequences that occur, each after the body of the envelope is taken (the last, the body alone).
[[nodiscard]] std::span<const SequenciaLimpeza> SequenciasLimpeza();
// The sequence of a client ("GovDigital200"); raises when the table names it nowhere.
[[nodiscard]] const SequenciaLimpeza& SequenciaDoCliente(const char* cliente);

// The reply (already out of its envelope) after the steps. A text that is not markup comes back as it
// is, for the reader to report; markup that does not parse raises ZADOdUVuDuriduvor.
[[nodiscard]] QString LimparRetorno(const QString& corpo, std::span<const PassoLimpeza> passos);

// The reply with `marcador` taken from the ends of each text that begins or ends with it (a vendor that
// frames the document it returns with a marker); nothing inside a text changes. A reply that is not
// XML comes back as it is.
[[nodiscard]] QString SemMarcadores(const QString& corpo, const QString& marcador);

} // namespace kiv::fiscal::nfse
