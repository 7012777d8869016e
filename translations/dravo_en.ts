<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AboutBox</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Программа для учета бумаги и подсчета количества экземпляров газет</source>
        <translation>A program that keeps account of paper and counts the copies of newspapers</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>BigFiguresWindow</name>
    <message>
        <source>Крупные цифры</source>
        <translation>Big figures</translation>
    </message>
    <message>
        <source>Поверх других окон</source>
        <translation>On top of other windows</translation>
    </message>
    <message>
        <source>Счет</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Осталось</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Направление</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>еще %1</source>
        <translation>%1 more</translation>
    </message>
    <message>
        <source>Годные с этого места: %1</source>
        <translation>Good from here: %1</translation>
    </message>
</context>
<context>
    <name>BoardWindow</name>
    <message>
        <source>Машина</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>Задание</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Тираж</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Отсчитано</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>Осталось</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>До конца</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>Направление</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Обновлено</source>
        <translation>Updated</translation>
    </message>
    <message>
        <source>Годные</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Отходы</source>
        <translation>Waste</translation>
    </message>
    <message>
        <source>Простои</source>
        <translation>Stops</translation>
    </message>
    <message>
        <source>заказ %1</source>
        <translation>order %1</translation>
    </message>
    <message>
        <source>%1, заказ %2</source>
        <translation>%1, order %2</translation>
    </message>
    <message>
        <source>не отвечает %1</source>
        <translation>not responding %1</translation>
    </message>
    <message>
        <source>счет</source>
        <translation>counting</translation>
    </message>
    <message>
        <source>готов</source>
        <translation>ready</translation>
    </message>
    <message>
        <source>потеря связи</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>программа закрыта</source>
        <translation>program closed</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>Сейчас — все машины</source>
        <translation>Now — all presses</translation>
    </message>
    <message>
        <source>Чтение общего журнала…</source>
        <translation>Reading the shared journal…</translation>
    </message>
</context>
<context>
    <name>BundleLabels</name>
    <message>
        <source>Этикетка 100 × 70 мм</source>
        <translation>Label 100 × 70 mm</translation>
    </message>
    <message>
        <source>%1: нет ни одной пачки</source>
        <translation>%1: there are no bundles</translation>
    </message>
    <message>
        <source>Этикеток вышло бы %1, больше %2: проверьте количества направлений</source>
        <translation>That would make %1 labels, more than %2: check the destinations&apos; quantities</translation>
    </message>
    <message>
        <source>По одной на страницу</source>
        <translation>One per page</translation>
    </message>
    <message>
        <source>Заказ %1</source>
        <translation>Order %1</translation>
    </message>
    <message>
        <source>Машина %1</source>
        <translation>Press %1</translation>
    </message>
    <message>
        <source>Пачка %1 из %2</source>
        <translation>Bundle %1 of %2</translation>
    </message>
    <message>
        <source>%1 экз.</source>
        <translation>%1 copies</translation>
    </message>
    <message>
        <source>Этикетки не записаны</source>
        <translation>The labels were not saved</translation>
    </message>
    <message>
        <source>Этикетки пачек</source>
        <translation>Bundle labels</translation>
    </message>
    <message>
        <source>Этикетки не напечатаны</source>
        <translation>The labels were not printed</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Использование: dravo [--help | --version | --server-schema | --board]

Учет бумаги и подсчет экземпляров газет у печатной машины: тираж, пачки, остаток,
погонные и квадратные метры по сообщениям счетчика на последовательном порту
(COM1 или COM2, 9600 бит/с, 8N1), распределение по направлениям и журнал тиражей.

  -h, --help     эта справка
  -v, --version  версия программы
  --server-schema
                 сценарий psql, который делает или обновляет таблицы общего журнала
                 (для администратора базы данных; см. README)
  --board        только табло «Сейчас»: что делает каждая машина по общему журналу
                 (без порта и без окна счета; сервер берется из journal.ini)

Настройки и журнал хранятся в папке данных (~/kestrova, в Windows C:\kestrova).
</source>
        <translation>Usage: dravo [--help | --version | --server-schema | --board]

Paper accounting and newspaper copy counting at a printing press: run, bundles, remainder,
linear and square metres from the counter&apos;s messages on a serial port
(COM1 or COM2, 9600 bit/s, 8N1), distribution by destination and the run journal.

  -h, --help     this help
  -v, --version  the program&apos;s version
  --server-schema
                 a psql script that creates or updates the shared journal&apos;s tables
                 (for the database administrator; see README)
  --board        the &quot;Now&quot; board alone: what every press is doing, from the shared journal
                 (no port and no counting window; the server is taken from journal.ini)

Settings and the journal are kept in the data folder (~/kestrova, on Windows C:\kestrova).
</translation>
    </message>
    <message>
        <source>dravo: Неизвестный параметр «%1».
Справка: dravo --help
</source>
        <translation>dravo: Unknown option &apos;%1&apos;.
Help: dravo --help
</translation>
    </message>
    <message>
        <source>dravo: Отсутствует значение после «%1».
</source>
        <translation>dravo: Missing value after &apos;%1&apos;.
</translation>
    </message>
</context>
<context>
    <name>CounterChannel</name>
    <message>
        <source>Нельзя менять свойство, пока порт открыт</source>
        <translation>A setting cannot change while the port is open</translation>
    </message>
</context>
<context>
    <name>CounterPort</name>
    <message>
        <source>Попытка открыть несуществующий COM-порт</source>
        <translation>An attempt to open a COM port that does not exist</translation>
    </message>
    <message>
        <source>Порт занят другой программой</source>
        <translation>The port is in use by another program</translation>
    </message>
    <message>
        <source>Ошибка функции SetupComm</source>
        <translation>The SetupComm function failed</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: пользователь должен входить в группу %2</source>
        <translation>No access to port %1: the user must be in the group %2</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: устройство не дает доступа этому пользователю (владелец %2, группа %3, права %4)</source>
        <translation>No access to port %1: the device does not let this user in (owner %2, group %3, permissions %4)</translation>
    </message>
    <message>
        <source>Нельзя менять свойство, пока порт открыт</source>
        <translation>A setting cannot change while the port is open</translation>
    </message>
    <message>
        <source>Ошибка функции SetCommState</source>
        <translation>The SetCommState function failed</translation>
    </message>
    <message>
        <source>Ошибка функции EscapeCommFunction</source>
        <translation>The EscapeCommFunction function failed</translation>
    </message>
    <message>
        <source>Связь с портом %1 потеряна: устройство отключено</source>
        <translation>Connection with port %1 lost: the device was unplugged</translation>
    </message>
</context>
<context>
    <name>DestinationRowsView</name>
    <message>
        <source>Количество в строке %1</source>
        <translation>Quantity in row %1</translation>
    </message>
</context>
<context>
    <name>DestinationsDialog</name>
    <message>
        <source>Список направлений</source>
        <translation>Destination list</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>DocumentOutput</name>
    <message>
        <source>%1: файл %2 не открывается (%3)</source>
        <translation>%1: the file %2 does not open (%3)</translation>
    </message>
    <message>
        <source>%1: файл PDF %2 не составить</source>
        <translation>%1: the PDF file %2 cannot be made</translation>
    </message>
    <message>
        <source>%1 в %2 (%3)</source>
        <translation>%1 to %2 (%3)</translation>
    </message>
    <message>
        <source>%1: в системе не установлен ни один принтер. Сохраните файл PDF и напечатайте его там, где принтер есть</source>
        <translation>%1: no printer is installed on this system. Save a PDF file and print it where there is a printer</translation>
    </message>
    <message>
        <source>%1: принтер %2 не принимает страницы</source>
        <translation>%1: the printer %2 does not accept the pages</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>%1: «%2» — не число; исправьте в режиме «Готов»</source>
        <translation>%1: &quot;%2&quot; is not a number; correct it in the &quot;Ready&quot; mode</translation>
    </message>
</context>
<context>
    <name>FigureText</name>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 ч %2 мин</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source> назад</source>
        <translation> ago</translation>
    </message>
    <message>
        <source>нет данных </source>
        <translation>no data </translation>
    </message>
    <message>
        <source> экз/ч</source>
        <translation> copies/h</translation>
    </message>
</context>
<context>
    <name>JobDialog</name>
    <message>
        <source>Задание</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Номер заказа:</source>
        <translation>Order number:</translation>
    </message>
</context>
<context>
    <name>JobUnderWay</name>
    <message>
        <source>без названия</source>
        <translation>unnamed</translation>
    </message>
    <message>
        <source>%1, заказ %2</source>
        <translation>%1, order %2</translation>
    </message>
    <message>
        <source>Задание: %1</source>
        <translation>Job: %1</translation>
    </message>
    <message>
        <source>Задание</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Задание %1 — то же?</source>
        <translation>Is the job still %1?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>JournalCheck</name>
    <message>
        <source>Журнал тиражей %1 поврежден (%2); записи ведутся в него дальше, при следующем запуске он будет отложен и начат новый журнал</source>
        <translation>The run journal %1 is damaged (%2); records are still written to it, at the next start it will be set aside and a new journal begun</translation>
    </message>
</context>
<context>
    <name>JournalDatabase</name>
    <message>
        <source>проверка не дала ответа</source>
        <translation>the check gave no answer</translation>
    </message>
    <message>
        <source>Журнал тиражей: не записать отметку о повреждении %1 (%2)</source>
        <translation>Run journal: cannot write the damage mark %1 (%2)</translation>
    </message>
    <message>
        <source>не очистить очередь</source>
        <translation>cannot empty the queue</translation>
    </message>
    <message>
        <source>файл %1 не открывается</source>
        <translation>the file %1 does not open</translation>
    </message>
    <message>
        <source>не прочесть версию файла</source>
        <translation>cannot read the file&apos;s version</translation>
    </message>
    <message>
        <source>файл %1 не читается</source>
        <translation>the file %1 cannot be read</translation>
    </message>
    <message>
        <source>Журнал тиражей %1 поврежден и не может быть отложен; записи не ведутся</source>
        <translation>The run journal %1 is damaged and cannot be set aside; nothing is being recorded</translation>
    </message>
    <message>
        <source>Журнал тиражей не читался и отложен как %1; начат новый журнал</source>
        <translation>The run journal could not be read and was set aside as %1; a new journal was begun</translation>
    </message>
    <message>
        <source>Журнал тиражей %1 записан более новой версией программы (версия %2); записи в него не ведутся</source>
        <translation>The run journal %1 was written by a newer version of the program (version %2); nothing is recorded in it</translation>
    </message>
    <message>
        <source>не включить режим WAL</source>
        <translation>cannot turn on WAL mode</translation>
    </message>
    <message>
        <source>не настроить запись</source>
        <translation>cannot set up writing</translation>
    </message>
    <message>
        <source>Журнал тиражей %1: версия файла %2 вместо %3; записи не передаются в общий журнал</source>
        <translation>Run journal %1: file version %2 instead of %3; records are not sent to the shared journal</translation>
    </message>
    <message>
        <source>не начать обновление</source>
        <translation>cannot begin the update</translation>
    </message>
    <message>
        <source>не записать версию</source>
        <translation>cannot write the version</translation>
    </message>
    <message>
        <source>не завершить обновление</source>
        <translation>cannot finish the update</translation>
    </message>
    <message>
        <source>не начать запись</source>
        <translation>cannot begin writing</translation>
    </message>
    <message>
        <source>не поставить прерванные записи в очередь</source>
        <translation>cannot queue the interrupted records</translation>
    </message>
    <message>
        <source>не отметить прерванные записи</source>
        <translation>cannot mark the interrupted records</translation>
    </message>
    <message>
        <source>не завершить запись</source>
        <translation>cannot finish writing</translation>
    </message>
    <message>
        <source>не записать сеанс</source>
        <translation>cannot write the session</translation>
    </message>
    <message>
        <source>не записать строку направлений</source>
        <translation>cannot write a destination row</translation>
    </message>
    <message>
        <source>не записать точку хода</source>
        <translation>cannot write a progress point</translation>
    </message>
    <message>
        <source>не записать простой</source>
        <translation>cannot write a stop</translation>
    </message>
    <message>
        <source>не поставить запись в очередь</source>
        <translation>cannot queue the record</translation>
    </message>
    <message>
        <source>не записать причину простоя</source>
        <translation>cannot write the stop&apos;s reason</translation>
    </message>
    <message>
        <source>Журнал тиражей: нет простоя %1 в записи %2</source>
        <translation>Run journal: no stop %1 in record %2</translation>
    </message>
    <message>
        <source>не прочесть сеансы</source>
        <translation>cannot read the sessions</translation>
    </message>
    <message>
        <source>не прочесть строки направлений</source>
        <translation>cannot read the destination rows</translation>
    </message>
    <message>
        <source>не прочесть простои</source>
        <translation>cannot read the stops</translation>
    </message>
    <message>
        <source>Журнал тиражей: нет записи %1</source>
        <translation>Run journal: no record %1</translation>
    </message>
    <message>
        <source>не прочесть ход сеанса</source>
        <translation>cannot read the session&apos;s progress</translation>
    </message>
    <message>
        <source>не прочесть очередь</source>
        <translation>cannot read the queue</translation>
    </message>
    <message>
        <source>не начать чтение</source>
        <translation>cannot begin reading</translation>
    </message>
    <message>
        <source>не отметить отправленную запись</source>
        <translation>cannot mark the record sent</translation>
    </message>
    <message>
        <source>не перенести записи в файл %1</source>
        <translation>cannot move the records into the file %1</translation>
    </message>
    <message>
        <source>Журнал тиражей: файл %1 занят чтением, записи остались в %1-wal</source>
        <translation>Run journal: the file %1 is busy being read, the records stay in %1-wal</translation>
    </message>
</context>
<context>
    <name>JournalSettings</name>
    <message>
        <source>%1: %2; общий журнал не ведется</source>
        <translation>%1: %2; the shared journal is not kept</translation>
    </message>
    <message>
        <source>%1: [stops] minimum_seconds &quot;%2&quot; не число секунд от 10 до 86400; принято 60</source>
        <translation>%1: [stops] minimum_seconds &quot;%2&quot; is not a number of seconds from 10 to 86400; 60 is taken</translation>
    </message>
    <message>
        <source>%1: [press] top_speed &quot;%2&quot; не число экземпляров в час от 1000 до 1000000; принято 100000</source>
        <translation>%1: [press] top_speed &quot;%2&quot; is not a number of copies an hour from 1000 to 1000000; 100000 is taken</translation>
    </message>
    <message>
        <source>не читается (%1)</source>
        <translation>cannot be read (%1)</translation>
    </message>
    <message>
        <source>не разобрать строки файла</source>
        <translation>the file&apos;s lines cannot be made out</translation>
    </message>
    <message>
        <source>%1: начала смен [shifts] starts не в виде ЧЧ:ММ через запятую; приняты 8:00 и 20:00</source>
        <translation>%1: the shift starts [shifts] starts are not HH:MM separated by commas; 8:00 and 20:00 are taken</translation>
    </message>
    <message>
        <source>в разделе [server] нет значения %1</source>
        <translation>the [server] section has no value %1</translation>
    </message>
    <message>
        <source>порт [server] port &quot;%1&quot; не число от 1 до 65535</source>
        <translation>the port [server] port &quot;%1&quot; is not a number from 1 to 65535</translation>
    </message>
    <message>
        <source>режим TLS [server] sslmode &quot;%1&quot; не из: %2</source>
        <translation>the TLS mode [server] sslmode &quot;%1&quot; is not one of: %2</translation>
    </message>
    <message>
        <source>Файл пароля журнала %1 доступен другим пользователям; нужны права 0600</source>
        <translation>The journal&apos;s password file %1 is open to other users; it needs permissions 0600</translation>
    </message>
    <message>
        <source>Файл пароля журнала %1 не читается: %2</source>
        <translation>The journal&apos;s password file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Файл пароля журнала %1 пуст</source>
        <translation>The journal&apos;s password file %1 is empty</translation>
    </message>
</context>
<context>
    <name>JournalWindow</name>
    <message>
        <source>Журнал тиражей</source>
        <translation>Run journal</translation>
    </message>
    <message>
        <source>Записи:</source>
        <translation>Records:</translation>
    </message>
    <message>
        <source>эта машина</source>
        <translation>this press</translation>
    </message>
    <message>
        <source>все машины</source>
        <translation>all presses</translation>
    </message>
    <message>
        <source>Сейчас</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Смены с</source>
        <translation>Shifts from</translation>
    </message>
    <message>
        <source>по</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Сохранить CSV…</source>
        <translation>Save CSV…</translation>
    </message>
    <message>
        <source>Сохранить журнал в CSV</source>
        <translation>Save the journal as CSV</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>Отчет PDF…</source>
        <translation>PDF report…</translation>
    </message>
    <message>
        <source>Сохранить сменный отчет</source>
        <translation>Save the shift report</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Упаковочный лист…</source>
        <translation>Packing list…</translation>
    </message>
    <message>
        <source>Дата «с» (%1) позже даты «по» (%2): выберите диапазон заново</source>
        <translation>The &quot;from&quot; date (%1) is after the &quot;to&quot; date (%2): choose the range again</translation>
    </message>
    <message>
        <source>Чтение общего журнала…</source>
        <translation>Reading the shared journal…</translation>
    </message>
    <message>
        <source>Чтение журнала…</source>
        <translation>Reading the journal…</translation>
    </message>
    <message>
        <source>. Журнал этой машины доступен: выберите «эта машина».</source>
        <translation>. This press&apos;s journal is available: choose &quot;this press&quot;.</translation>
    </message>
    <message>
        <source>Выберите тираж в таблице: упаковочный лист составляется на тираж</source>
        <translation>Choose a run in the table: a packing list is made for a run</translation>
    </message>
    <message>
        <source>Выберите тираж в таблице</source>
        <translation>Choose a run in the table</translation>
    </message>
    <message>
        <source>Чтение хода тиража…</source>
        <translation>Reading the run&apos;s progress…</translation>
    </message>
    <message>
        <source>Тираж %1, </source>
        <translation>Run %1, </translation>
    </message>
    <message>
        <source>сеанс %1 из %2, </source>
        <translation>session %1 of %2, </translation>
    </message>
    <message>
        <source>начат </source>
        <translation>started </translation>
    </message>
    <message>
        <source>, сеансов %1</source>
        <translation>, %1 sessions</translation>
    </message>
    <message>
        <source>У этого тиража нет точек хода</source>
        <translation>This run has no progress points</translation>
    </message>
    <message>
        <source>Сменный отчет: журнал тиражей</source>
        <translation>Shift report: run journal</translation>
    </message>
    <message>
        <source>Машина: %1</source>
        <translation>Press: %1</translation>
    </message>
    <message>
        <source>Смены с %1 по %2</source>
        <translation>Shifts from %1 to %2</translation>
    </message>
    <message>
        <source>Составлен %1</source>
        <translation>Made %1</translation>
    </message>
    <message>
        <source>Журнал не сохранен в %1: %2</source>
        <translation>The journal was not saved to %1: %2</translation>
    </message>
    <message>
        <source>Журнал тиражей %1–%2%3</source>
        <translation>Run journal %1–%2%3</translation>
    </message>
    <message>
        <source>Отчет не напечатан</source>
        <translation>The report was not printed</translation>
    </message>
    <message>
        <source>Сменный отчет</source>
        <translation>Shift report</translation>
    </message>
</context>
<context>
    <name>KeptMessages</name>
    <message>
        <source>Сообщения прошлого запуска не прочесть: файл %1 поврежден</source>
        <translation>The messages of the last start cannot be read: the file %1 is damaged</translation>
    </message>
    <message>
        <source>Сообщения прошлого запуска не прочесть: %1 (%2)</source>
        <translation>The messages of the last start cannot be read: %1 (%2)</translation>
    </message>
    <message>
        <source>Сообщения не сохранить в %1: %2</source>
        <translation>The messages cannot be saved to %1: %2</translation>
    </message>
</context>
<context>
    <name>LocalHistory</name>
    <message>
        <source>Журнал тиражей еще не начат: файл %1 появится с первым сеансом счета</source>
        <translation>The run journal has not begun yet: the file %1 appears with the first counting session</translation>
    </message>
    <message>
        <source>Журнал тиражей %1 не читается этой версией программы: в нем нет таблиц журнала или он записан более новой версией</source>
        <translation>The run journal %1 cannot be read by this version of the program: it has no journal tables or was written by a newer version</translation>
    </message>
</context>
<context>
    <name>LocalMigrations</name>
    <message>
        <source>не прочесть ход сеансов для обновления</source>
        <translation>cannot read the sessions&apos; progress for the update</translation>
    </message>
    <message>
        <source>не записать отсчитанное</source>
        <translation>cannot write the counted figures</translation>
    </message>
    <message>
        <source>не прочесть сеансы для обновления</source>
        <translation>cannot read the sessions for the update</translation>
    </message>
    <message>
        <source>не записать числа сеансов</source>
        <translation>cannot write the sessions&apos; numbers</translation>
    </message>
    <message>
        <source>не обновить до версии %1</source>
        <translation>cannot update to version %1</translation>
    </message>
    <message>
        <source>не дописать ход прерванных сеансов</source>
        <translation>cannot complete the interrupted sessions&apos; progress</translation>
    </message>
</context>
<context>
    <name>LocalSql</name>
    <message>
        <source>Журнал тиражей: %1 (%2)</source>
        <translation>Run journal: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>MainLayout</name>
    <message>
        <source>Экземпляров</source>
        <translation>Copies</translation>
    </message>
    <message>
        <source>Тираж</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Счет</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>В пачке</source>
        <translation>Pack of</translation>
    </message>
    <message>
        <source>Пачки</source>
        <translation>Packs</translation>
    </message>
    <message>
        <source>Пачек</source>
        <translation>Packs</translation>
    </message>
    <message>
        <source>Осталось</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Остаток</source>
        <translation>Rest</translation>
    </message>
    <message>
        <source>Метров</source>
        <translation>Metres</translation>
    </message>
    <message>
        <source>Формат</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Погонных</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Квадратных</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Направления</source>
        <translation>Destinations</translation>
    </message>
    <message>
        <source>Итого:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>Разница:</source>
        <translation>Difference:</translation>
    </message>
    <message>
        <source>Список направлений</source>
        <translation>Destination list</translation>
    </message>
    <message>
        <source>Сброс</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Текущий режим программы. Готовность - все установки сделаны, Счет - программа ждет информации и ничего менять нельзя</source>
        <translation>The program’s current mode. Ready - all settings are made, Count - the program waits for the counter and nothing can be changed</translation>
    </message>
    <message>
        <source>Обнулить</source>
        <translation>Zero</translation>
    </message>
    <message>
        <source>Сбросить установки и показания</source>
        <translation>Clear the settings and the readings</translation>
    </message>
    <message>
        <source>   Выход    </source>
        <translation>    Exit    </translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Журнал тиражей</source>
        <translation>Run journal</translation>
    </message>
    <message>
        <source>Задание…</source>
        <translation>Job…</translation>
    </message>
    <message>
        <source>Продолжить тираж</source>
        <translation>Continue the run</translation>
    </message>
    <message>
        <source>Годные с этого места</source>
        <translation>Good from here</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>COM порт</source>
        <translation>COM port</translation>
    </message>
    <message>
        <source>Устройство…</source>
        <translation>Device…</translation>
    </message>
    <message>
        <source>Последний тираж</source>
        <translation>Last run</translation>
    </message>
    <message>
        <source>Сигнал</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Крупные цифры</source>
        <translation>Big figures</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Сообщения</source>
        <translation>Messages</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Счетчик начал заново: %1 → %2</source>
        <translation>The counter started again: %1 → %2</translation>
    </message>
    <message>
        <source>Сомнительное показание счетчика %1 пропущено</source>
        <translation>Doubtful counter reading %1 skipped</translation>
    </message>
    <message>
        <source>%1 (счетчик %2)</source>
        <translation>%1 (counter %2)</translation>
    </message>
    <message>
        <source>Годные с этого места: %1</source>
        <translation>Good from here: %1</translation>
    </message>
    <message>
        <source>Тираж не закончен: отсчитано %1 из %2. Продолжить его: Файл → Продолжить тираж</source>
        <translation>The run is not finished: %1 of %2 counted. To continue it: File → Continue the run</translation>
    </message>
    <message>
        <source>Тираж продолжен: отсчитано %1 из %2</source>
        <translation>The run continues: %1 of %2 counted</translation>
    </message>
</context>
<context>
    <name>MessageFramer</name>
    <message>
        <source>Слишком длинное сообщение счетчика: больше %1 байт без конца строки</source>
        <translation>Counter message too long: more than %1 bytes without a line end</translation>
    </message>
</context>
<context>
    <name>MessagesDialog</name>
    <message>
        <source>Сообщения</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>  (×%1 подряд)</source>
        <translation>  (×%1 in a row)</translation>
    </message>
    <message>
        <source>Сообщений не было.</source>
        <translation>There were no messages.</translation>
    </message>
</context>
<context>
    <name>ModeView</name>
    <message>
        <source>   Готов    </source>
        <translation>   Ready    </translation>
    </message>
    <message>
        <source>    Счет    </source>
        <translation>  Counting  </translation>
    </message>
</context>
<context>
    <name>Modes</name>
    <message>
        <source>Связь с портом %1 восстановлена, счет продолжается</source>
        <translation>Connection with port %1 restored, counting goes on</translation>
    </message>
</context>
<context>
    <name>OperatorGuide</name>
    <message>
        <source>Справка</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>PackingList</name>
    <message>
        <source>не указано</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>«%1» — не число</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>%1 — не больше нуля</source>
        <translation>%1 is not above zero</translation>
    </message>
    <message>
        <source>Упаковочный лист не составить: размер пачки не указан</source>
        <translation>The packing list cannot be made: the bundle size is not given</translation>
    </message>
    <message>
        <source>Упаковочный лист не составить: размер пачки «%1» — не число больше нуля</source>
        <translation>The packing list cannot be made: the bundle size &quot;%1&quot; is not a number above zero</translation>
    </message>
    <message>
        <source>без названия</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>Задание: %1</source>
        <translation>Job: %1</translation>
    </message>
    <message>
        <source>Номер заказа: %1</source>
        <translation>Order number: %1</translation>
    </message>
    <message>
        <source>Машина: %1</source>
        <translation>Press: %1</translation>
    </message>
    <message>
        <source>Дата: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Пачка: %1 экз.</source>
        <translation>Bundle: %1 copies</translation>
    </message>
    <message>
        <source>Направление</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Отсчитано</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>Пачек</source>
        <translation>Bundles</translation>
    </message>
    <message>
        <source>Остаток</source>
        <translation>Remainder</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Где количество не указано или неверно, пачки не посчитаны и этикеток нет.</source>
        <translation>Where a quantity is missing or wrong, no bundles are worked out and there are no labels.</translation>
    </message>
</context>
<context>
    <name>PackingListDialog</name>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Упаковочный лист</source>
        <translation>Packing list</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>В PDF…</source>
        <translation>To PDF…</translation>
    </message>
    <message>
        <source>Этикетки:</source>
        <translation>Labels:</translation>
    </message>
    <message>
        <source>всего %1</source>
        <translation>%1 in all</translation>
    </message>
    <message>
        <source>Печать этикеток…</source>
        <translation>Print labels…</translation>
    </message>
    <message>
        <source>Этикетки в PDF…</source>
        <translation>Labels to PDF…</translation>
    </message>
    <message>
        <source>Сохранить упаковочный лист</source>
        <translation>Save the packing list</translation>
    </message>
    <message>
        <source>Упаковочный лист не напечатан</source>
        <translation>The packing list was not printed</translation>
    </message>
    <message>
        <source>Сохранить этикетки пачек</source>
        <translation>Save the bundle labels</translation>
    </message>
    <message>
        <source>Этикетки</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Этикетки пачек</source>
        <translation>Bundle labels</translation>
    </message>
    <message>
        <source>Этикетки не напечатаны</source>
        <translation>The labels were not printed</translation>
    </message>
</context>
<context>
    <name>PackingListPages</name>
    <message>
        <source>Упаковочный лист</source>
        <translation>Packing list</translation>
    </message>
    <message>
        <source>Упаковочный лист не записан</source>
        <translation>The packing list was not saved</translation>
    </message>
    <message>
        <source>Упаковочный лист не напечатан</source>
        <translation>The packing list was not printed</translation>
    </message>
</context>
<context>
    <name>PortDeviceDialog</name>
    <message>
        <source>Устройство счетчика</source>
        <translation>Counter device</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Изготовитель</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Выбранное устройство — порту:</source>
        <translation>The chosen device to port:</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Последовательные устройства этого компьютера:</source>
        <translation>Serial devices of this computer:</translation>
    </message>
    <message>
        <source>Последовательных устройств не найдено: подключите адаптер и нажмите «Обновить».</source>
        <translation>No serial devices found: plug in the adapter and press &quot;Refresh&quot;.</translation>
    </message>
    <message>
        <source>Сейчас: COM1 — %1; COM2 — %2</source>
        <translation>Now: COM1 — %1; COM2 — %2</translation>
    </message>
    <message>
        <source>Выберите устройство в списке.</source>
        <translation>Choose a device in the list.</translation>
    </message>
    <message>
        <source>COM%1 открывает %2.</source>
        <translation>COM%1 opens %2.</translation>
    </message>
</context>
<context>
    <name>PressSpeed</name>
    <message>
        <source>%1 · до конца %2</source>
        <translation>%1 · %2 to go</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Табло: в %1 не назван сервер общего журнала%2</source>
        <translation>Board: %1 names no shared journal server%2</translation>
    </message>
</context>
<context>
    <name>ReportPainter</name>
    <message>
        <source>Страница %1</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>RunChart</name>
    <message>
        <source>Время, ч:мин</source>
        <translation>Time, h:min</translation>
    </message>
    <message>
        <source>Экземпляры, экз.</source>
        <translation>Copies</translation>
    </message>
    <message>
        <source>Скорость, экз./ч</source>
        <translation>Speed, copies/h</translation>
    </message>
</context>
<context>
    <name>RunColumns</name>
    <message>
        <source>Машина</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>Задание</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Сеанс</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Длительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Тираж</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Отсчитано</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>Разница</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Пог. м</source>
        <translation>Linear m</translation>
    </message>
    <message>
        <source>Кв. м</source>
        <translation>Sq. m</translation>
    </message>
    <message>
        <source>Формат, см</source>
        <translation>Format, cm</translation>
    </message>
    <message>
        <source>Окончание</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Направления</source>
        <translation>Destinations</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Заказ</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Годные</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Годные, кв. м</source>
        <translation>Good, sq. m</translation>
    </message>
    <message>
        <source>Отходы</source>
        <translation>Waste</translation>
    </message>
    <message>
        <source>Отходы, кв. м</source>
        <translation>Waste, sq. m</translation>
    </message>
    <message>
        <source>Отходы, %</source>
        <translation>Waste, %</translation>
    </message>
    <message>
        <source>Простои</source>
        <translation>Stops</translation>
    </message>
</context>
<context>
    <name>RunRecord</name>
    <message>
        <source>идет</source>
        <translation>running</translation>
    </message>
    <message>
        <source>оператор</source>
        <translation>operator</translation>
    </message>
    <message>
        <source>потеря связи</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>закрытие программы</source>
        <translation>program closed</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>не отвечает</source>
        <translation>not responding</translation>
    </message>
</context>
<context>
    <name>RunTotals</name>
    <message>
        <source>без причины</source>
        <translation>no reason</translation>
    </message>
    <message>
        <source>Итого: тиражей %1, сеансов %2; отсчитано %3 экз.; %4 пог. м; %5 кв. м</source>
        <translation>Total: %1 runs, %2 sessions; %3 copies counted; %4 linear m; %5 sq. m</translation>
    </message>
    <message>
        <source>Годные %1 экз., %2 кв. м; отходы %3 экз.%4, %5 кв. м; работа %6, простои %7</source>
        <translation>Good %1 copies, %2 sq. m; waste %3 copies%4, %5 sq. m; running %6, stops %7</translation>
    </message>
    <message>
        <source>День</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Смена</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Тиражей</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Сеансов</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Отсчитано</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>Пог. м</source>
        <translation>Linear m</translation>
    </message>
    <message>
        <source>Кв. м</source>
        <translation>Sq. m</translation>
    </message>
    <message>
        <source>Годные</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Годные, кв. м</source>
        <translation>Good, sq. m</translation>
    </message>
    <message>
        <source>Отходы</source>
        <translation>Waste</translation>
    </message>
    <message>
        <source>Отходы, кв. м</source>
        <translation>Waste, sq. m</translation>
    </message>
    <message>
        <source>Отходы, %</source>
        <translation>Waste, %</translation>
    </message>
    <message>
        <source>Работа</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Простои</source>
        <translation>Stops</translation>
    </message>
    <message>
        <source>Работа, %</source>
        <translation>Running, %</translation>
    </message>
    <message>
        <source>Причина простоя</source>
        <translation>Stop reason</translation>
    </message>
    <message>
        <source>Простоев</source>
        <translation>Stops</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>RunView</name>
    <message>
        <source>Тираж</source>
        <translation>Run</translation>
    </message>
</context>
<context>
    <name>SerialDevices</name>
    <message>
        <source>Не записать назначение порта %1 в файл %2</source>
        <translation>Cannot write the assignment of port %1 to the file %2</translation>
    </message>
    <message>
        <source>Не записать ссылку %1 на устройство %2 для порта %3</source>
        <translation>Cannot write the link %1 to the device %2 for port %3</translation>
    </message>
</context>
<context>
    <name>ServerSchema</name>
    <message>
        <source>Общий журнал на сервере %1 ведет более новая версия программы (версия таблиц %2); записи ждут в журнале этого пресса</source>
        <translation>The shared journal on the server %1 is kept by a newer version of the program (tables version %2); the records wait in this press&apos;s journal</translation>
    </message>
    <message>
        <source>не прочесть версию таблиц</source>
        <translation>cannot read the tables&apos; version</translation>
    </message>
    <message>
        <source>не начать обновление таблиц</source>
        <translation>cannot begin updating the tables</translation>
    </message>
    <message>
        <source>не дождаться обновления таблиц другим прессом</source>
        <translation>cannot wait for another press to update the tables</translation>
    </message>
    <message>
        <source>не обновить таблицы до версии %1</source>
        <translation>cannot update the tables to version %1</translation>
    </message>
    <message>
        <source>не записать версию таблиц</source>
        <translation>cannot write the tables&apos; version</translation>
    </message>
    <message>
        <source>не завершить обновление таблиц</source>
        <translation>cannot finish updating the tables</translation>
    </message>
</context>
<context>
    <name>ServerSql</name>
    <message>
        <source>Общий журнал: сервер не ответил вовремя, записи ждут в журнале этого пресса (%1)</source>
        <translation>Shared journal: the server did not answer in time, the records wait in this press&apos;s journal (%1)</translation>
    </message>
    <message>
        <source>Общий журнал: %1: сервер дает этому пользователю писать записи только своей машины, а в journal.ini (press=) названа другая (%2)</source>
        <translation>Shared journal: %1: the server lets this user write only its own press&apos;s records, and journal.ini (press=) names another (%2)</translation>
    </message>
    <message>
        <source>Общий журнал: %1 (%2)</source>
        <translation>Shared journal: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>SharedJournal</name>
    <message>
        <source>Общий журнал: не установлен драйвер PostgreSQL для Qt (пакет libqt6sql6-psql); записи хранятся в журнале этого пресса</source>
        <translation>Shared journal: Qt&apos;s PostgreSQL driver is not installed (package libqt6sql6-psql); the records are kept in this press&apos;s journal</translation>
    </message>
    <message>
        <source>Общий журнал: не подключиться к серверу %1 (%2)</source>
        <translation>Shared journal: cannot connect to the server %1 (%2)</translation>
    </message>
    <message>
        <source>не начать передачу</source>
        <translation>cannot begin sending</translation>
    </message>
    <message>
        <source>не передать запись</source>
        <translation>cannot send the record</translation>
    </message>
    <message>
        <source>не передать конец сеанса</source>
        <translation>cannot send the session&apos;s end</translation>
    </message>
    <message>
        <source>сервер не подтвердил запись</source>
        <translation>the server did not confirm the record</translation>
    </message>
    <message>
        <source>не передать строки направлений</source>
        <translation>cannot send the destination rows</translation>
    </message>
    <message>
        <source>не передать ход сеанса</source>
        <translation>cannot send the session&apos;s progress</translation>
    </message>
    <message>
        <source>не передать простои</source>
        <translation>cannot send the stops</translation>
    </message>
    <message>
        <source>не передать причину простоя</source>
        <translation>cannot send the stop&apos;s reason</translation>
    </message>
    <message>
        <source>не прочесть записи</source>
        <translation>cannot read the records</translation>
    </message>
    <message>
        <source>не прочесть строки направлений</source>
        <translation>cannot read the destination rows</translation>
    </message>
    <message>
        <source>не прочесть простои</source>
        <translation>cannot read the stops</translation>
    </message>
    <message>
        <source>не прочесть, что делают машины</source>
        <translation>cannot read what the presses are doing</translation>
    </message>
    <message>
        <source>не прочесть ход сеанса</source>
        <translation>cannot read the session&apos;s progress</translation>
    </message>
</context>
<context>
    <name>ShiftReport</name>
    <message>
        <source>По сменам</source>
        <translation>By shift</translation>
    </message>
    <message>
        <source>Простои по причинам</source>
        <translation>Stops by reason</translation>
    </message>
    <message>
        <source>Отчет не записан</source>
        <translation>The report was not saved</translation>
    </message>
    <message>
        <source>Отчет не напечатан</source>
        <translation>The report was not printed</translation>
    </message>
</context>
<context>
    <name>StartConditions</name>
    <message>
        <source>не заданы ни DISPLAY, ни WAYLAND_DISPLAY</source>
        <translation>neither DISPLAY nor WAYLAND_DISPLAY is set</translation>
    </message>
    <message>
        <source>платформа «%1», а для нее не задан DISPLAY или WAYLAND_DISPLAY</source>
        <translation>platform &quot;%1&quot;, and DISPLAY or WAYLAND_DISPLAY is not set for it</translation>
    </message>
    <message>
        <source>dravo: нет экрана для окон программы (%1).
Запустите программу в графическом сеансе; без экрана работают только --help, --version и --server-schema.
</source>
        <translation>dravo: no display for the program&apos;s windows (%1).
Start the program in a graphical session; without a display only --help, --version and --server-schema work.
</translation>
    </message>
    <message>
        <source>нет папки %1</source>
        <translation>there is no folder %1</translation>
    </message>
    <message>
        <source>нет права писать в %1</source>
        <translation>no permission to write in %1</translation>
    </message>
    <message>
        <source>на ее месте что-то другое</source>
        <translation>something else is in its place</translation>
    </message>
    <message>
        <source>; проверьте переменную HOME</source>
        <translation>; check the HOME variable</translation>
    </message>
    <message>
        <source>dravo: нет папки данных %1, и создать ее нельзя: %2.
Без нее программе негде хранить настройки и журнал тиражей%3.
</source>
        <translation>dravo: there is no data folder %1, and it cannot be made: %2.
Without it the program has nowhere to keep its settings and run journal%3.
</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>последняя ошибка %1: %2</source>
        <translation>last error %1: %2</translation>
    </message>
    <message>
        <source>  (×%1 подряд)</source>
        <translation>  (×%1 in a row)</translation>
    </message>
</context>
<context>
    <name>StopsPanel</name>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Конец</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Длительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Причина</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Простоев нет</source>
        <translation>No stops</translation>
    </message>
    <message>
        <source>Простои: %1, всего %2</source>
        <translation>Stops: %1, %2 in all</translation>
    </message>
</context>
</TS>
