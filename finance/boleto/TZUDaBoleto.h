#pragma once

// The boleto component: beneficiary, bank, settings and the list of titles; remittance files are
// written and return files read through it.

#include "TZUDaBanco.h"
#include "TZUDaCedente.h"
#include "TZUDaTitulo.h"
#include "fiscal/base/TZUDaDFe.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kiv::finance::boleto {

class TZUDaBoleto;
class TZUDaBoletoFCClass;

class TListadeBoletos {
public:
    TZUDaTitulo& Add(TZUDaBoleto* owner = nullptr)
    {
        if (m_livres.empty())
            return *m_items.emplace_back(std::make_unique<TZUDaTitulo>(owner));
        // A title cleared before, made new in its own room.
        TZUDaTitulo* t = m_livres.back().release();
        m_livres.pop_back();
        std::destroy_at(t);
        try {
            std::construct_at(t, owner);
        } catch (...) {
            ::operator delete(t);
            throw;
        }
        return *m_items.emplace_back(std::unique_ptr<TZUDaTitulo>(t));
    }
    [[nodiscard]] TZUDaTitulo& Objects(int i) const { return *m_items.at(static_cast<size_t>(i)); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    void Clear()
    {
        for (std::unique_ptr<TZUDaTitulo>& t : m_items)
            guarda(std::move(t));
        m_items.clear();
    }
    void Delete(int i)
    {
        guarda(std::move(m_items.at(static_cast<size_t>(i))));
        m_items.erase(m_items.begin() + i);
    }

private:
    // A return read in batches clears the list and fills it again with as many titles: their room is
    // kept for the next batch, up to a batch's worth, instead of freed and taken again a title at a time.
    static constexpr size_t kLivres = 1024;
    void guarda(std::unique_ptr<TZUDaTitulo> t)
    {
        if (m_livres.size() < kLivres)
            m_livres.push_back(std::move(t));
    }

    std::vector<std::unique_ptr<TZUDaTitulo>> m_items;
    std::vector<std::unique_ptr<TZUDaTitulo>> m_livres;
};

class TZUDaBoleto {
public:
    TZUDaBoleto();
    ~TZUDaBoleto();
    TZUDaBoleto(const TZUDaBoleto&) = delete;
    TZUDaBoleto& operator=(const TZUDaBoleto&) = delete;

    bool Homologacao = false;
    QString PrefixArqRemessa, NomeArqRemessa, DirArqRemessa, NomeArqRetorno, DirArqRetorno;
    int NumeroArquivo = 0;
    QDate DataArquivo, DataCreditoLanc;
    bool LeCedenteRetorno = false;
    TZUDaLayoutRemessa LayoutRemessa = TZUDaLayoutRemessa::c400;
    bool ImprimirMensagemPadrao = true;
    bool RemoveAcentosArqRemessa = false;
    bool LerNossoNumeroCompleto = false;
    QString KeySoftwareHouse;
    std::function<void(TZUDaBanco& banco)> OnQuandoAlterarBanco;
    // Tokens of the banks' web services kept by the program: asked before a token request, asked
    // when none is valid, and told the token in use.
    std::function<void(QString& token, QDateTime& validade)> OnAntesAutenticar;
    std::function<void(QString& token, QDateTime& validade)> OnPrecisaAutenticar;
    std::function<void(const QString& token, const QDateTime& validade)> OnDepoisAutenticar;
    // What the last return file had that could not be read (a non-digit in a numeric field, a
    // date that is no date, a line longer than its record), one entry per fault with its line
    // number. The whole file is read to find them all, and then none of it is taken.
    QStringList ErrosRetorno;
    // Date and time written into file headers.
    std::function<QDateTime()> Relogio = [] { return QDateTime::currentDateTime(); };

    [[nodiscard]] TZUDaBanco& Banco() { return m_banco; }
    [[nodiscard]] const TZUDaBanco& Banco() const { return m_banco; }
    [[nodiscard]] TZUDaCedente& Cedente() { return m_cedente; }
    [[nodiscard]] const TZUDaCedente& Cedente() const { return m_cedente; }
    [[nodiscard]] TConfiguracoes& Configuracoes() { return m_configuracoes; }
    [[nodiscard]] const TConfiguracoes& Configuracoes() const { return m_configuracoes; }
    [[nodiscard]] TListadeBoletos& ListadeBoletos() { return m_titulos; }
    [[nodiscard]] const TListadeBoletos& ListadeBoletos() const { return m_titulos; }

    TZUDaTitulo& CriarTituloNaLista() { return m_titulos.Add(this); }
    // When a new title is processed: now, or while a return file is read the moment its reading began (the local
    // time of each title would cost the reading a look at the time zone file per title).
    [[nodiscard]] QDateTime HoraProcessamento() const { return m_horaLeitura.isValid() ? m_horaLeitura : QDateTime::currentDateTime(); }
    [[nodiscard]] TListaZUDaBoletoRetornoWS& ListaConsultaRetornoWeb() { return m_consultas; }
    TZUDaBoletoRetornoWS& CriarRetornoWebNaLista() { return m_consultas.Add(); }
    // One registration answer per title.
    [[nodiscard]] int TotalListaRetornoWeb() const { return m_titulos.Count(); }
    [[nodiscard]] TZUDaBoletoRetornoWS& GetListaRetornoWeb(int indice) const { return m_titulos.Objects(indice).RetornoWeb; }

    // Writes the remittance of every title into DirArqRemessa (created when missing); returns the
    // file name. A drawn name is one no file in the folder has. `antesDoNome`, when given, is called with
    // the name and the bytes once they are on disk under no name yet: false there means the name is taken
    // (the next is drawn), and what it throws leaves no file; the file gets its name only after it returns.
    // A title whose value does not fit its field, or a record of the wrong length, refuses the
    // whole file with a message naming the title.
    using AntesDoNomeRemessa = std::function<bool(const QString& nome, const QByteArray& bytes)>;
    QString GerarRemessa(int numeroRemessa, const AntesDoNomeRemessa& antesDoNome = {});
    // The same file into the device, in the Windows code page with CR LF; returns the file name it would have.
    QString GerarRemessaStream(int numeroRemessa, QIODevice& destino);
    // Reads a return file (NomeArqRetorno, or the device when one is given) into the title list.
    // All or nothing: on any failure, or a line that could not be read (see ErrosRetorno), the
    // titles, the beneficiary and the bank stay as they were. The beneficiary takes the file's
    // data only with LeCedenteRetorno.
    void LerRetorno(QIODevice* origem = nullptr);
    // The same file read from the device a few titles at a time, so the memory it takes does not grow
    // with the file: the layout's own reader reads each batch (the file's headers, its first title, whose
    // records the layouts check the beneficiary by, then up to `titulosPorLote` titles with their other
    // records, a trailer) into the title list, the first title's repeat taken out, and `lote` is called with it.
    // Afterwards the component is as it was before (titles, beneficiary, bank, file numbers); a failure
    // throws as LerRetorno does, at the first line that could not be read. A file with a byte-order
    // mark or lines ended by CR alone is read from its text as it would be without them, in batches too.
    void LerRetornoEmLotes(QIODevice& origem, const std::function<void()>& lote, int titulosPorLote = 500);

    // Settings and titles from an INI text, or from the file it names; titles are appended.
    // True when any of beneficiary, bank, account, web service, titles or query filter was given.
    bool LerArqIni(const QString& AIniBoletos);
    bool LerConfiguracao(const QString& AIniBoletos) { return LerArqIni(AIniBoletos); }
    // The settings and, unless SomenteConfig, the titles as INI text (CR LF), over what the file
    // DirIniRetorno/NomeArquivo ("Retorno.ini" when empty) already holds. Credentials are never written.
    [[nodiscard]] QString GravarArqIni(const QString& DirIniRetorno, const QString& NomeArquivo, bool SomenteConfig = false);
    // The settings saved to the file DirIniRetorno + NomeArquivo.
    bool GravarConfiguracao(const QString& DirIniRetorno, const QString& NomeArquivo);

    // The printer; not owned. Linked both ways.
    [[nodiscard]] TZUDaBoletoFCClass* ZUDaBoletoFC() const { return m_impressora; }
    void setZUDaBoletoFC(TZUDaBoletoFCClass* impressora);
    // To the printer or its preview, or into the device; all titles or the one at AIndice.
    void Imprimir();
    void Imprimir(int AIndice);
    void Imprimir(QIODevice& AStream);
    void Imprimir(int AIndice, QIODevice& AStream);
    QString GerarPDF();
    QString GerarPDF(int AIndex);
    void GerarPDF(QIODevice& AStream);
    void GerarPDF(int AIndex, QIODevice& AStream);
    void GerarHTML();
    void GerarJPG();
    // The mail component; not owned, cleared when it goes away.
    QPointer<fiscal::TZUDaMail> MAIL;
    // The boletos (the printer's single title when it has one) as an inline PDF, or as HTML.
    // Recipients are split at ";" (else ","); a quoted part keeps its separators.
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem, bool EnviaPDF,
                     const QStringList& sCC = {}, const QStringList& Anexos = {}, const QStringList& AReplyTo = {},
                     const QStringList& sBCC = {});
    // The standard instruction lines of a title (protest, discounts, interest, fine...), when
    // ImprimirMensagemPadrao; may set the title's CodigoMoraJuros from its CodigoMora.
    void AdicionarMensagensPadroes(TZUDaTitulo& Titulo, QStringList& AStringList) const;

    // Registers the titles at the bank's web service (or runs the list query of tpConsulta with no
    // titles) through the web-service dispatcher; each title's answer lands in its RetornoWeb.
    bool Enviar();
    bool EnviarBoleto() { return Enviar(); }
    // A new authentication token of the bank's web service and its expiry.
    bool GerarTokenAutenticacao(QString& AToken, QDateTime& AValidadeToken);

    // The layout's checks of the beneficiary, in order; the first that fails raises.
    void ChecarDadosObrigatorios() const;

    // The collection type of a bank number read from a return file; 637 and 643 also need the
    // wallet, which must be a number.
    [[nodiscard]] static TZUDaTipoCobranca GetTipoCobranca(int numeroBanco, const QString& carteira = {});
    // Factor 0 is no date; the flag says the factor counts from 22/02/2025.
    [[nodiscard]] static QDate CalcularVencimentoBoletoFatorParaData(quint32 fator, bool reset22Fev2025);

private:
    [[nodiscard]] QByteArray montarRemessa(int numeroRemessa);
    // What reading a return changes, kept to be given back.
    struct EstadoRetorno {
        TListadeBoletos titulos;
        TZUDaCedente cedente;
        int numeroArquivo;
        QDate dataArquivo, dataCreditoLanc;
        TZUDaLayoutRemessa layout;
        TZUDaBanco::Guardado banco;
    };
    [[nodiscard]] EstadoRetorno guardaEstadoRetorno();
    void restauraEstadoRetorno(EstadoRetorno&& antes);
    // Refuses a file of another bank, or switches to it with LeCedenteRetorno (what it replaced kept in `antes`).
    void bancoDoArquivo(const QString& codigoBanco, const QString& segundaLinha, EstadoRetorno& antes);
    // The layout's reader over the lines, its faults refusing the file.
    // `numeros`: each line's number in the file, when the lines are a batch of it (0: a line of its own).
    void leLinhasRetorno(const QStringList& linhas, const QString& nome, const QList<int>& numeros = {});
    // LerRetornoEmLotes over a file without a byte-order mark, its lines ended by LF (in UTF-8 when `utf8`).
    void lerEmLotes(QIODevice& origem, const std::function<void()>& lote, int titulosPorLote, bool utf8);

    // The moment the return file being read began to be read; invalid otherwise.
    QDateTime m_horaLeitura;
    friend class HoraDaLeitura;

    TListadeBoletos m_titulos;
    TListaZUDaBoletoRetornoWS m_consultas;
    TZUDaBanco m_banco;
    TZUDaCedente m_cedente;
    TConfiguracoes m_configuracoes;
    TZUDaBoletoFCClass* m_impressora = nullptr;
};

} // namespace kiv::finance::boleto
