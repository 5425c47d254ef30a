// Amounts written out in words, in Portuguese, Spanish, English or with the caller's unit words.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace kiv::fiscal {

// Chooses the unit words and the precision: extQuilo keeps three decimals, the others two.
enum class TZUDaExtensoFormato : std::uint8_t { extPadrao, extDolar, extQuilo };
enum class TZUDaExtensoIdioma : std::uint8_t { idiCustom, idiPortuguesBr, idiEspanhol, idiIngles };

// Holds the wording algorithm once for all languages. A subclass supplies tables and unit words,
// and overrides TraduzValor only to adjust the result.
class TZUDaExtensoIdiomaClass {
public:
    // Virtual because TZUDaExtenso deletes its language object through this base type.
    virtual ~TZUDaExtensoIdiomaClass() = default;

    // Singular and plural units for the whole part, then for the decimals. Writing to them
    // directly does not tell an owning TZUDaExtenso that its text is stale.
    QString StrZero, StrInteiro, StrInteiros, StrDecimal, StrDecimais, Conjuncao, Preposicao;
    bool ZeroAEsquerda = true;
    [[nodiscard]] TZUDaExtensoFormato Formato() const { return m_formato; }
    void setFormato(TZUDaExtensoFormato f);

    // Raises EZUDaException "Valor acima do permitido" above 999999999999.99.
    virtual QString TraduzValor(const platform::Decimal& aValor);
    virtual void Clear();

protected:
    // Each language loads its words; call from the concrete constructor.
    void Inicializar();
    virtual void CarregarPalavras() = 0;
    virtual void UnidadesPadrao() = 0;
    virtual void UnidadesDolar() = 0;
    virtual void UnidadesQuilo() = 0;
    void carregarUnidades();
    QString tresDigitos(int valor) const;

    TZUDaExtensoFormato m_formato = TZUDaExtensoFormato::extPadrao;
    // Indexed by digit minus one, since zero has no entry.
    std::array<QString, 9> fsUnidade;
    // Ten to nineteen, indexed by the units digit.
    std::array<QString, 10> fsDez;
    // Twenty to ninety, indexed by the tens digit minus two.
    std::array<QString, 8> fsDezenas;
    // Indexed by the hundreds digit, with entry 0 kept for exactly one hundred.
    std::array<QString, 10> fsCentenas;
    // Billion, million and thousand, in that order; used when the group equals 1, as in 1001000,
    // where both groups are singular.
    std::array<QString, 3> fsMilharSin;
    std::array<QString, 3> fsMilharPlu;
};

class TZUDaExtensoIdiomaPTBr : public TZUDaExtensoIdiomaClass {
public:
    // Called here and not in the base constructor, where the pure virtual loaders could not yet
    // reach this class.
    TZUDaExtensoIdiomaPTBr() { Inicializar(); }
    QString TraduzValor(const platform::Decimal& aValor) override;

protected:
    void CarregarPalavras() override;
    void UnidadesPadrao() override;
    void UnidadesDolar() override;
    void UnidadesQuilo() override;
};

class TZUDaExtensoIdiomaES : public TZUDaExtensoIdiomaClass {
public:
    TZUDaExtensoIdiomaES() { Inicializar(); }

protected:
    void CarregarPalavras() override;
    void UnidadesPadrao() override;
    void UnidadesDolar() override;
    void UnidadesQuilo() override;
};

class TZUDaExtensoIdiomaEN : public TZUDaExtensoIdiomaClass {
public:
    TZUDaExtensoIdiomaEN() { Inicializar(); }

protected:
    void CarregarPalavras() override;
    void UnidadesPadrao() override;
    void UnidadesDolar() override;
    void UnidadesQuilo() override;
};

// Portuguese number words; the unit words are the caller's.
class TZUDaExtensoIdiomaCustom : public TZUDaExtensoIdiomaPTBr {
public:
    // Clears the currency words that the Portuguese constructor loaded.
    TZUDaExtensoIdiomaCustom();
    QString TraduzValor(const platform::Decimal& aValor) override;

protected:
    // These stay empty so that a change of format cannot overwrite the caller's words.
    void UnidadesPadrao() override {}
    void UnidadesDolar() override {}
    void UnidadesQuilo() override {}
};

// The object callers use. It pairs one amount with its text and exclusively owns the current
// language object.
class TZUDaExtenso {
public:
    TZUDaExtenso();

    void Clear();
    // Reflects the last successful setValor, not settings changed since then.
    [[nodiscard]] const QString& Texto() const { return m_texto; }
    [[nodiscard]] const platform::Decimal& Valor() const { return m_valor; }
    void setValor(const platform::Decimal& valor);
    QString ValorToTexto(const platform::Decimal& valor, TZUDaExtensoFormato formato);

    [[nodiscard]] QString StrMoeda() const { return m_idiomaObj->StrInteiro; }
    [[nodiscard]] QString StrMoedas() const { return m_idiomaObj->StrInteiros; }
    [[nodiscard]] QString StrCentavo() const { return m_idiomaObj->StrDecimal; }
    [[nodiscard]] QString StrCentavos() const { return m_idiomaObj->StrDecimais; }
    void setStrMoeda(const QString& s);
    void setStrMoedas(const QString& s);
    void setStrCentavo(const QString& s);
    void setStrCentavos(const QString& s);

    [[nodiscard]] bool ZeroAEsquerda() const { return m_idiomaObj->ZeroAEsquerda; }
    void setZeroAEsquerda(bool v);
    [[nodiscard]] TZUDaExtensoFormato Formato() const { return m_idiomaObj->Formato(); }
    void setFormato(TZUDaExtensoFormato f);
    [[nodiscard]] TZUDaExtensoIdioma Idioma() const { return m_idioma; }
    void setIdioma(TZUDaExtensoIdioma idioma);

private:
    // Does nothing when the language is already idiCustom, so words set one after another
    // accumulate.
    void paraCustom();
    static std::unique_ptr<TZUDaExtensoIdiomaClass> criar(TZUDaExtensoIdioma idioma);

    platform::Decimal m_valor;
    QString m_texto;
    // Starts true so that a first setValor of zero, equal to the initial m_valor, still produces a
    // text.
    bool m_obsoleto = true;
    TZUDaExtensoIdioma m_idioma = TZUDaExtensoIdioma::idiCustom;
    // Replaced whole on a change of language, never converted in place.
    std::unique_ptr<TZUDaExtensoIdiomaClass> m_idiomaObj;
};

} // namespace kiv::fiscal
