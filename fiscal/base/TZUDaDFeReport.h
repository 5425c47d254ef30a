// Settings shared by every printed fiscal form, the formatting of quantities, unit values and rates, and the way a
// prepared form reaches the program's preview or printer.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace kiv::platform::report {
class ReportDocument;
enum class PrintMode;
}

namespace kiv::fiscal {

// The program's preview and printer (windows live above this layer).
struct OpcoesImpressao {
    QString impressora;  // empty: the default printer
    int copias = 1;
    bool mostraDialogo = false;
    QString documento;
    platform::report::PrintMode modo {};   // Default: each page on a sheet of its own size
    int folha = 0;
};
struct SaidaImpressao {
    std::function<void(platform::report::ReportDocument&, const QString& titulo)> previsualizar;
    std::function<void(platform::report::ReportDocument&, const OpcoesImpressao&)> imprimir;
    // A prepared form to the preview (under its title) or to the printer; the refusal when the program gave
    // no such output, empty when done.
    [[nodiscard]] QString mostra(platform::report::ReportDocument& doc, bool previa, const OpcoesImpressao& o) const;
};
// A form printer's settings as the printer's options: the named printer (blanks around it dropped; empty: the
// default one) and at least one copy.
[[nodiscard]] OpcoesImpressao opcoesImpressao(const QString& impressora, int copias, bool mostraSetup,
                                              const QString& documento);

enum class TDetFormato : std::uint8_t { tdetInteger, tdetMascara };

class TCasasDecimais {
public:
    TDetFormato Formato = TDetFormato::tdetInteger;
    [[nodiscard]] int qCom() const { return m_qCom; }
    [[nodiscard]] int vUnCom() const { return m_vUnCom; }
    [[nodiscard]] int Aliquota() const { return m_aliquota; }
    void setqCom(int v) { m_qCom = qBound(0, v, 4); }
    void setvUnCom(int v) { m_vUnCom = qBound(0, v, 10); }
    void setAliquota(int v) { m_aliquota = qBound(0, v, 4); }
    QString MaskqCom = QStringLiteral(",0.00");
    QString MaskvUnCom = QStringLiteral(",0.00");
    QString MaskAliquota = QStringLiteral(",0.00");

private:
    int m_qCom = 2;
    int m_vUnCom = 2;
    int m_aliquota = 2;
};

class TExpandeLogoMarcaConfig {
public:
    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

class TZUDaDFeReport {
public:
    TZUDaDFeReport();
    virtual ~TZUDaDFeReport() = default;

    QString Impressora;
    [[nodiscard]] const QString& NomeDocumento() const { return m_nomeDocumento; }
    void setNomeDocumento(const QString& nome);
    [[nodiscard]] int NumCopias() const { return m_numCopias; }
    void setNumCopias(int n);
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    [[nodiscard]] QString PathPDF();
    void setPathPDF(const QString& path);
    [[nodiscard]] const QString& ArquivoPDF() const { return m_arquivoPDF; }
    bool UsaSeparadorPathPDF = false;
    QString Logo;
    QString Sistema;
    QString Usuario;
    QString Site;
    QString Email;
    double MargemInferior = 8;
    double MargemSuperior = 8;
    double MargemEsquerda = 6;
    double MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() { return *m_expande; }
    TCasasDecimais& CasasDecimais() { return *m_casas; }
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    bool FormularioContinuo = false;
    int FIndexImpressaoIndividual = 0;
    int FIndexImpressaoEventosIndividual = 0;

    virtual QString AjustarPathPDF(const QString& pasta) { return pasta; }
    virtual QString FormatarQuantidade(const platform::Decimal& dValor, bool dForcarDecimais = false);
    virtual QString FormatarValorUnitario(const platform::Decimal& dValor);
    virtual QString FormatarAliquota(const platform::Decimal& dValor);

    // Number in a mask of the form ",0.00" ("," asks for grouping, digits after "." the places),
    // written the Brazilian way.
    static QString FormatarComMascara(const platform::Decimal& valor, const QString& mascara);
    static QString MascaraDeCasas(int casas);

protected:
    QString m_arquivoPDF;

private:
    QString m_nomeDocumento;
    QString m_pathPDF;
    int m_numCopias = 1;
    std::unique_ptr<TExpandeLogoMarcaConfig> m_expande;
    std::unique_ptr<TCasasDecimais> m_casas;
};

} // namespace kiv::fiscal
