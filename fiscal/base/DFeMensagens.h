// Request messages that the document families share: the service status, the situation of one document by its
// key and the receipt query. Everything
// family-dependent (version, namespace declaration, group suffix) is given at creation.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TGerador.h"

#include <QString>

namespace kiv::fiscal {

class TConsStatServ {
public:
    // `ANameSpace` is the whole attribute text (xmlns="...").
    TConsStatServ(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg, bool AGerarcUF);
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    int cUF = 0;
    [[nodiscard]] QString GerarXML() const;
    [[nodiscard]] static QString ObterNomeArquivo();

private:
    QString Versao;
    QString NameSpace;
    QString tagGrupoMsg;
    bool GerarcUF = true;
};

class TConsSitDFe {
public:
    TConsSitDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg);
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString Chave;   // the access key, with or without the family's prefix in the file name
    [[nodiscard]] QString GerarXML() const;
    [[nodiscard]] QString ObterNomeArquivo() const;

private:
    QString Versao;
    QString NameSpace;
    QString tagGrupoMsg;
};

class TConsReciDFe {
public:
    TConsReciDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg);
    TGerador Gerador;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString nRec;
    // False when the generator raised an alert (a receipt that is not 15 digits); the text is written anyway.
    bool GerarXML();
    [[nodiscard]] QString ObterNomeArquivo() const;

private:
    QString Versao;
    QString NameSpace;
    QString tagGrupoMsg;
};

} // namespace kiv::fiscal
