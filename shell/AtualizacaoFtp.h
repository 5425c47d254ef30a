// Export jobs of "atualizacao_ftp": a query's rows written to a text file and sent by FTP,
// an optional validation query that can stop it, and the connection test.
#pragma once

#include "platform/net/FtpClient.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kiv::platform::db {
class Connection;
class Dataset;
}

namespace kiv::shell {

// One job, as its row holds it.
struct TrabalhoFtp {
    QString comando;
    QString comando_validacao;
    QString arquivo;
    QString servidor;
    QString porta;
    QString usuario;
    QString senha;      // as stored: protected or plain
    bool passive = true;
    QString preview;    // "SIM": the rows are shown before sending

    // From the current row of a dataset over "atualizacao_ftp".
    [[nodiscard]] static TrabalhoFtp fromDataset(const platform::db::Dataset& dataset);
};

struct AtualizacaoFtpHooks {
    std::function<void(const QString& mensagem)> mensagem;
    // The busy overlay up (true) and down (false).
    std::function<void(bool)> ocupado;
    // The caption of the query window.
    std::function<void(const QString& texto)> legenda;
    // Shows the exported rows modally; false when the user cancels.
    std::function<bool(platform::db::Dataset& linhas)> preview;
    std::function<QDateTime()> agora;
    // Opens a stored password (protected or plain); a protected one this workstation cannot open throws
    // CryptoError, whose message is what the user sees.
    std::function<QString(const QString& armazenada)> abreSenha;
    // The kept password of the export login (conf.ini, opened); empty: the login gets a new one at each run,
    // which needs a program login allowed to change roles.
    QString senhaExportacao;

    // The server agent's scheduled runs: the file named with every date and time field in two digits (so two
    // runs of a day never share a name), a validation query that stops the run when it returns any row, no
    // file when the query has no row, and a value holding "," ";" a quote or a line break written in quotes
    // with its quotes doubled.
    bool agendado = false;
    // Called with the local file, its name on the server and its size just before it is sent; the scheduled
    // runs keep them, so that a send whose reply was lost is looked up before anything is sent again.
    // Throwing stops the run before the send.
    std::function<void(const QString& arquivoLocal, const QString& nomeNoServidor, qint64 tamanho)> antesDoEnvio;
};

enum class ResultadoFtp {
    Enviado,
    ValidacaoRecusou,   // the validation query's first value was greater than 0
    ErroValidacao,
    ErroExportacao,
    PreviewCancelado,
    ErroConexao,
    ErroEnvio,
    SemLinhas,          // a scheduled run whose query had no row: nothing written, nothing sent
};

// prefix + "_" + day, month, year (2, 2, 4 digits), hour and minutes without leading zeros + ".txt";
// `agendado` (the server agent's runs): hour and minutes in two digits each, so 01:15 and 11:05 differ.
// Only the prefix's name part counts.
[[nodiscard]] QString nomeArquivoFtp(const QString& prefixo, const QDateTime& quando, bool agendado = false);
// `nome` when `ocupado` says it is free, else the same with "_2", "_3" ... before the extension.
[[nodiscard]] QString nomeLivre(const QString& nome, const std::function<bool(const QString&)>& ocupado);
// One exported row: each column's text followed by ",", then ";" (`escapa`: a value holding "," ";" a
// quote or a line break in quotes, its quotes doubled).
[[nodiscard]] QString linhaExportacao(const platform::db::Dataset& linhas, bool escapa = false);

class AtualizacaoFtp {
public:
    // `pasta`: where the file is written (the process's current folder).
    AtualizacaoFtp(platform::db::Connection& conexao, platform::net::FtpClient& ftp, AtualizacaoFtpHooks hooks,
                   QString pasta);

    // "Testar conexão": shows "Conectado ao ftp" or "Erro ao conectar no ftp " + the error; true when connected.
    bool testaConexao(const TrabalhoFtp& trabalho);
    // "Executar".
    ResultadoFtp executa(const TrabalhoFtp& trabalho);
    // A send kept by `antesDoEnvio` whose outcome is unknown: Enviado when the server holds `nome` whole, or once
    // the kept file went again under the same name; ErroConexao or ErroEnvio when that could not be asked or
    // sent (nothing changes); ErroExportacao when the server lacks it and the kept file is gone too.
    ResultadoFtp retomaEnvio(const TrabalhoFtp& trabalho, const QString& arquivoLocal, const QString& nome, qint64 tamanho);

    // Names of the last run: the local file and the name it got on the server.
    [[nodiscard]] const QString& arquivoLocal() const { return m_arquivoLocal; }
    [[nodiscard]] const QString& arquivoEnviado() const { return m_arquivoEnviado; }

private:
    void conecta(const TrabalhoFtp& trabalho, const QString& senha);
    void mensagem(const QString& texto) const;
    ResultadoFtp executaOcupado(const TrabalhoFtp& trabalho);

    platform::db::Connection& m_conexao;
    platform::net::FtpClient& m_ftp;
    AtualizacaoFtpHooks m_hooks;
    QString m_pasta;
    QString m_arquivoLocal;
    QString m_arquivoEnviado;
};

} // namespace kiv::shell
