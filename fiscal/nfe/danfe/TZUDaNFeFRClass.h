// The DANFE report engine: one document, event or voiding reply turned into the named tables the templates read,
// the template loaded under the program folder, and the report previewed, printed or exported as PDF.
#pragma once

#include "fiscal/base/TabelaDFe.h"
#include "fiscal/nfe/danfe/TZUDaDFeDANFeReport.h"
#include "fiscal/nfe/webservices/NFeInutilizacao.h"
#include "platform/report/PrintLayout.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBook.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <functional>
#include <memory>
#include <vector>

namespace kiv::fiscal::nfe {

class EZUDaNFeDANFEFR : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

using TabelaDANFe = fiscal::TabelaDFe;

using fiscal::OpcoesImpressao;
using fiscal::SaidaImpressao;

enum class TfrxZoomMode : std::uint8_t { zmDefault, zmWholePage, zmPageWidth, zmManyPages };

// The 36-digit data key printed on a contingency DANFE.
[[nodiscard]] QString GerarChaveContingencia(const TNFe& FNFe);

class TZUDaNFeFRClass {
public:
    explicit TZUDaNFeFRClass(TZUDaDFeDANFeReport* AOwner);
    ~TZUDaNFeFRClass();

    [[nodiscard]] TZUDaDFeDANFeReport* DANFEClassOwner() const { return FOwner; }
    const TNFe* NFe = nullptr;
    TEventoNFe* Evento = nullptr;
    const TRetInutNFe* Inutilizacao = nullptr;

    // Templates: a file name ending in ".fr3", absolute or under `PastaModelos` (the program folder).
    QString FastFile, FastFileEvento, FastFileInutilizacao;
    QString PastaModelos;
    platform::report::PrintMode PrintMode = platform::report::PrintMode::Default;
    int PrintOnSheet = 0;
    bool ExibeCaptionButton = false;
    TfrxZoomMode ZoomModePadrao = TfrxZoomMode::zmDefault;
    bool IncorporarFontesPdf = true;
    bool IncorporarBackgroundPdf = true;
    bool OtimizaImpressaoPdf = true;
    bool ThreadSafe = false;
    SaidaImpressao Saida;

    void CarregaDadosNFe();
    void CarregaDadosEventos();
    void CarregaDadosInutilizacao();
    [[nodiscard]] const TabelaDANFe& Tabela(const QString& nome) const;
    // The eighteen tables in their order of definition.
    [[nodiscard]] QList<const TabelaDANFe*> Tabelas() const;

    bool PrepareReport(const TNFe* ANFE);
    bool PrepareReportEvento(const TNFe* ANFE);
    bool PrepareReportInutilizacao();
    platform::report::ReportDocument* GetPreparedReport();
    platform::report::ReportDocument* GetPreparedReportEvento();
    platform::report::ReportDocument* GetPreparedReportInutilizacao();
    // The pages of the last preparation, whatever prepared them.
    [[nodiscard]] platform::report::ReportDocument& UltimoPreparado() { return FLivro; }

    void ImprimirDANFE(const TNFe* ANFE);
    void ImprimirDANFEResumido(const TNFe* ANFE);
    void ImprimirDANFEPDF(const TNFe* ANFE, QIODevice* AStream = nullptr);
    void ImprimirEVENTO(const TNFe* ANFE);
    void ImprimirEVENTOPDF(const TNFe* ANFE, QIODevice* AStream = nullptr);
    void ImprimirINUTILIZACAO(const TNFe* ANFE);
    void ImprimirINUTILIZACAOPDF(const TNFe* ANFE, QIODevice* AStream = nullptr);
    // The file the last PDF export wrote; empty when the last preparation failed.
    [[nodiscard]] const QString& ArquivoExportado() const { return FArquivoExportado; }

private:
    enum class Tipo : std::uint8_t { DANFE, EVENTO, INUTILIZACAO };
    TabelaDANFe& T(const QString& nome);
    void CarregaParametros();
    void CarregaIdentificacao();
    void CarregaEmitente();
    void CarregaDestinatario();
    void CarregaDadosProdutos();
    void CarregaCalculoImposto();
    void CarregaTransportador();
    void CarregaVeiculo();
    void CarregaVolumes();
    void CarregaDuplicatas();
    void CarregaISSQN();
    void CarregaLocal(const TLocal& local, TabelaDANFe& t);
    void CarregaFatura();
    void CarregaPagamento();
    void CarregaInformacoesAdicionais();
    void AdicionaMensagem(const QString& texto);
    [[nodiscard]] Decimal Troco() const;

    platform::report::ReportTemplate CarregaModelo(Tipo tipo) const;
    platform::report::Report NovoRelatorio(const platform::report::ReportTemplate& modelo);
    void PreparaUm(const platform::report::ReportTemplate& modelo, bool limpar);
    void Mostra(platform::report::ReportDocument& doc);
    void ExportaPdf(Tipo tipo, QIODevice* AStream, const QString& nomePadrao);

    TZUDaDFeDANFeReport* FOwner;
    std::vector<std::unique_ptr<TabelaDANFe>> FTabelas;
    QMap<QString, TabelaDANFe*> FPorNome;
    // The prepared pages and, for each report in them, its own copy of the tables it reads.
    platform::report::ReportBook FLivro;
    std::vector<std::unique_ptr<std::vector<TabelaDANFe>>> FCopias;
    bool FPreparado = false;
    QString FArquivoExportado;
    TRetInutNFe FInutDados;  // read from the component's voiding client
};

// TrataAcentos: without accents, upper case, only blanks, apostrophes, hyphens, digits and letters.
[[nodiscard]] QString TrataAcentos(const QString& texto);

} // namespace kiv::fiscal::nfe
