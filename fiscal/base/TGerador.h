// Older XML generator: builds a document as text, field by field, with an alert list.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kiv::fiscal {

// SalvarArquivo falls back to fgXML when its caller names no format.
enum class TpcnFormatoGravacao : std::uint8_t { fgXML, fgTXT };

// Plain public settings with their defaults set here, so a fresh object strips spaces and accents,
// leaves indentation off and keeps a width of 3 ready for when it is turned on.
class TGeradorOpcoes {
public:
    bool SomenteValidar = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;
    bool TagVaziaNoFormatoResumido = true;
    // The places to fill are names between percent signs, not the numbered %1 kind, so
    // QString::arg would leave them as they stand. A custom format has to keep these exact names.
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QChar DecimalChar = QLatin1Char('.');
    // Null until a caller sets it; no platform line ending is assumed here.
    QString QuebraLinha;
    int NivelIdentacao = 0;
};

// One object carries the state of one build: the output texts, the alerts and the options are
// public fields that calls share, so reusing an object brings along whatever the previous build
// left in them.
class TGerador {
public:
    QString ArquivoFormatoXML;
    QString ArquivoFormatoTXT;
    QString IDNivel;
    QStringList ListaDeAlertas;
    QStringList LayoutArquivoTXT;
    TGeradorOpcoes Opcoes;
    QString Prefixo;
    QString IgnorarTagNivel;
    QString IgnorarTagIdentacao;

    // A call with the tag alone means no ID and indentation on.
    void wGrupo(const QString& TAG, const QString& ID = QString(), bool Identar = true);
    // ocorrencias: 1 always written, 0 only with content, 2 only with content where a zero number counts as
    // content, below 0 never.
    void wCampo(TZUDaTipoCampo Tipo, const QString& ID, const QString& TAG, int min, int max, int ocorrencias,
                const QVariant& valor, const QString& Descricao = QString(), bool ParseTextoXML = true,
                const QString& Atributo = QString());
    void wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF, bool obrigatorio = true,
                       bool PreencheZeros = true);
    void wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio);
    void wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio);
    void wAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Alerta);
    void wTexto(const QString& Texto);
    // Written in the code page; file errors raise EZUDaException.
    bool SalvarArquivo(const QString& CaminhoArquivo, TpcnFormatoGravacao FormatoGravacao = TpcnFormatoGravacao::fgXML);

    void gtNivel(const QString& ID);
    void gtCampo(const QString& Tag, const QString& ConteudoProcessado);
    void gtAjustarRegistros(const QString& ID);

private:
    // Const like identacao, so neither helper can change the build's state.
    bool comecaComEntrada(const QString& tag, const QString& lista) const;
    QString identacao() const;
    QString m_tagNivel;
};

} // namespace kiv::fiscal
