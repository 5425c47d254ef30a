// The older generation's DANFSe through the report layer: seven tables filled from a note, the template
// loaded, the pages previewed, printed or written as PDF ("<identifier>-nfse.pdf" per note).
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TabelaDANFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeClass.h"
#include "platform/report/ReportBook.h"

#include <functional>
#include <map>
#include <memory>

namespace kiv::fiscal::nfselegado {

class EZUDaNFSeDANFSeFR : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

using TabelaDANFSe = fiscal::TabelaDANFSe;

using SaidaDANFSe = fiscal::SaidaDANFSe;

class TZUDaNFSeDANFSeFR : public TZUDaNFSeDANFSeClass {
public:
    TZUDaNFSeDANFSeFR();
    ~TZUDaNFSeDANFSeFR() override;

    // A file name ending in ".fr3" (any case), or the template's own text. A relative file name is found
    // from the program's folder ("relatorios/nfse/..."), a shop's copy in "relatorios/personalizados/" first.
    QString FastFile;
    int EspessuraBorda = 1;
    SaidaDANFSe Saida;

    void ImprimirDANFSe(const TNFSe* NFSe = nullptr) override;
    void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr) override;
    platform::report::ReportDocument* PreparedReport();

    [[nodiscard]] const TabelaDANFSe& Tabela(const QString& nome) const;
    void CarregarDadosNFSe(const TNFSe& NFSe);

private:
    bool PrepararRelatorio(const TNFSe* NFSe);
    void PrepararUm(const TNFSe& nota);
    [[nodiscard]] QString ArquivoDoModelo() const;
    TabelaDANFSe& T(const QString& nome);

    TabelasDANFSe FTabelas;
    platform::report::ReportBook FLivro;
    std::vector<std::unique_ptr<TabelasDANFSe::Copia>> FCopias;
};

} // namespace kiv::fiscal::nfselegado
