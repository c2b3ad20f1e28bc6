<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="uk">
<context>
    <name>TAboutDialog</name>
    <message>
        <source>Про Програму</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>Розрахунки будівельних конструкцій за нормами України</source>
        <translation>Calculations of building structures to the design norms of Ukraine</translation>
    </message>
</context>
<context>
    <name>TCalcProgressForm</name>
    <message>
        <source>Розрахунок</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Розрахунок задачі...</source>
        <translation>Calculating the task...</translation>
    </message>
    <message>
        <source>Створення звіту...</source>
        <translation>Creating the report...</translation>
    </message>
    <message>
        <source>Зупинити</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Зупинка розрахунку...</source>
        <translation>Stopping the calculation...</translation>
    </message>
</context>
<context>
    <name>TChartView</name>
    <message>
        <source>Копіювати графік</source>
        <translation>Copy chart</translation>
    </message>
    <message>
        <source>Зберегти графік...</source>
        <translation>Save chart...</translation>
    </message>
    <message>
        <source>Зберегти графік</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>Малюнок PNG (*.png);;Малюнок SVG (*.svg);;Документ PDF (*.pdf)</source>
        <translation>PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Графік можна зберегти у форматах PNG, SVG і PDF: назва файлу &quot;%1&quot; не закінчується на .png, .svg чи .pdf.</source>
        <translation>A chart can be saved as PNG, SVG or PDF: the file name &quot;%1&quot; does not end in .png, .svg or .pdf.</translation>
    </message>
    <message>
        <source>Графік не вдалося зберегти: %1</source>
        <translation>The chart could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>TColorBox</name>
    <message>
        <source>Чорний</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Бордовий</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>Зелений</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Оливковий</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Темно-синій</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Пурпуровий</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Бірюзовий</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Сірий</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>Сріблястий</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Червоний</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Салатовий</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Жовтий</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Синій</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Фуксія</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Блакитний</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>Білий</source>
        <translation>White</translation>
    </message>
    <message>
        <source>М&apos;ятний</source>
        <translation>Mint</translation>
    </message>
    <message>
        <source>Небесний</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>Кремовий</source>
        <translation>Cream</translation>
    </message>
    <message>
        <source>Середньо-сірий</source>
        <translation>Medium gray</translation>
    </message>
    <message>
        <source>Колір вікна</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Текст вікна</source>
        <translation>Window text</translation>
    </message>
    <message>
        <source>Тло поля</source>
        <translation>Field background</translation>
    </message>
    <message>
        <source>Текст поля</source>
        <translation>Field text</translation>
    </message>
    <message>
        <source>Виділення</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>Виділений текст</source>
        <translation>Highlighted text</translation>
    </message>
    <message>
        <source>Колір кнопки</source>
        <translation>Button face</translation>
    </message>
    <message>
        <source>Текст кнопки</source>
        <translation>Button text</translation>
    </message>
    <message>
        <source>Тло підказки</source>
        <translation>Tooltip background</translation>
    </message>
    <message>
        <source>Текст підказки</source>
        <translation>Tooltip text</translation>
    </message>
    <message>
        <source>Інший...</source>
        <translation>Other...</translation>
    </message>
    <message>
        <source>Колір</source>
        <translation>Colour</translation>
    </message>
</context>
<context>
    <name>TCurrentTask</name>
    <message>
        <source>Введені значення не збережено у файлі &quot;%1&quot;: коли задачу буде відкрито знову, їх не буде.

%2</source>
        <translation>The values entered were not saved in the file &quot;%1&quot;: when the task is opened again, they will be gone.

%2</translation>
    </message>
</context>
<context>
    <name>TCustomTaskForm</name>
    <message>
        <source>Додати Алгоритм</source>
        <translation>Add Algorithm</translation>
    </message>
    <message>
        <source>Алгоритм</source>
        <translation>Algorithm</translation>
    </message>
    <message>
        <source>Папка Призначення [УВАГА! Файл буде замінено! ]</source>
        <translation>Destination folder [WARNING! The file will be replaced! ]</translation>
    </message>
    <message>
        <source>Розташування</source>
        <translation>Placement</translation>
    </message>
    <message>
        <source>Закладка</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Категорія</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Картинка</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Агоритм (*.vac)</source>
        <translation>Algorithm (*.vac)</translation>
    </message>
    <message>
        <source>Малюнок &quot;%1&quot; має бути розміром 32×32 точки</source>
        <translation>The picture &quot;%1&quot; must be 32×32 pixels</translation>
    </message>
    <message>
        <source>Малюнок &quot;%1&quot; не вдалося прочитати</source>
        <translation>The picture &quot;%1&quot; could not be read</translation>
    </message>
</context>
<context>
    <name>TDataInspectorForm</name>
    <message>
        <source>Умова Не виконується!</source>
        <translation>The condition does not hold!</translation>
    </message>
    <message>
        <source>   (базові одиниці)</source>
        <translation>   (base units)</translation>
    </message>
    <message>
        <source>Значення не прийнято</source>
        <translation>The value was not accepted</translation>
    </message>
    <message>
        <source>порожнє значення</source>
        <translation>empty value</translation>
    </message>
    <message>
        <source>число поза межами</source>
        <translation>number out of range</translation>
    </message>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>«%1»: %2</source>
        <translation>“%1”: %2</translation>
    </message>
</context>
<context>
    <name>TMainActions</name>
    <message>
        <source>&amp;Відкрити...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Відкрити збережений файл</source>
        <translation>Open a saved file</translation>
    </message>
    <message>
        <source>Зберегти &amp;Як...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>Зберегти Як</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Зберегти поточний файл з новим іменем</source>
        <translation>Save the current file under a new name</translation>
    </message>
    <message>
        <source>За&amp;крити</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Розрахувати</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>Розрахувати задачу</source>
        <translation>Calculate the task</translation>
    </message>
    <message>
        <source>Створити нову задачу...</source>
        <translation>Create a new task...</translation>
    </message>
    <message>
        <source>Стоврити нову задачу</source>
        <translation>Create a new task</translation>
    </message>
    <message>
        <source>Додати задачу...</source>
        <translation>Add a task...</translation>
    </message>
    <message>
        <source>Додати нову задачу</source>
        <translation>Add a new task</translation>
    </message>
    <message>
        <source>&amp;Настройки</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Про Програму</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Інспектор даних</source>
        <translation>Data inspector</translation>
    </message>
    <message>
        <source>Задачі</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>Задача Kalcet (*.ksv)</source>
        <translation>Kalcet task (*.ksv)</translation>
    </message>
</context>
<context>
    <name>TMainMenus</name>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Останні файли</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>&amp;Інструменти</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Мова</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Допомога</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Інструменти</source>
        <translation>Tools</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>РОЗМІРИ ПЕРЕРІЗІВ</source>
        <translation>SECTION SIZES</translation>
    </message>
    <message>
        <source>СИЛИ</source>
        <translation>FORCES</translation>
    </message>
    <message>
        <source>ЛІНІЙНІ РОЗМІРИ</source>
        <translation>LINEAR SIZES</translation>
    </message>
    <message>
        <source>МОМЕНТИ</source>
        <translation>MOMENTS</translation>
    </message>
    <message>
        <source>ПЕРЕМІЩЕННЯ</source>
        <translation>DISPLACEMENTS</translation>
    </message>
    <message>
        <source>РОЗПОДІЛЕНЕ НАВАНТ...</source>
        <translation>DISTRIBUTED LOADS</translation>
    </message>
    <message>
        <source>ПЛОЩІ</source>
        <translation>AREAS</translation>
    </message>
    <message>
        <source>НАПРУЖЕННЯ</source>
        <translation>STRESSES</translation>
    </message>
    <message>
        <source>ОБ&apos;ЄМ</source>
        <translation>VOLUME</translation>
    </message>
    <message>
        <source>ОБ&apos;ЄМНА МАСА</source>
        <translation>UNIT WEIGHT</translation>
    </message>
    <message>
        <source>МОМЕНТ ІНЕРЦІЇ</source>
        <translation>MOMENT OF INERTIA</translation>
    </message>
    <message>
        <source>КРИВИЗНА</source>
        <translation>CURVATURE</translation>
    </message>
    <message>
        <source>ПЛОЩІ АРМАТУРИ</source>
        <translation>REINFORCEMENT AREAS</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Одиниці виміру</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>Звіт розрахунку</source>
        <translation>Calculation report</translation>
    </message>
    <message>
        <source>Прийняти</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Відмінити</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Елементи тексту</source>
        <translation>Text elements</translation>
    </message>
    <message>
        <source>Показувати пояснення до формул</source>
        <translation>Show explanations of formulas</translation>
    </message>
    <message>
        <source>Показувати коефіцієнти переведення</source>
        <translation>Show conversion factors</translation>
    </message>
    <message>
        <source>Показувати розмірності в тілі формули</source>
        <translation>Show units inside formulas</translation>
    </message>
    <message>
        <source>Формувати скорочений звіт при розрахунку циклічних блоків. Якщо ця опція вимкнена то звіт формуєтья незалежно від налаштувань алгоритму</source>
        <translation>Shorten the report of loops. When this option is off, the report is written in full whatever the algorithm asks</translation>
    </message>
    <message>
        <source>Зразок звіту</source>
        <translation>Report sample</translation>
    </message>
</context>
<context>
    <name>TReportForm</name>
    <message>
        <source>Звіт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Підбір армування</source>
        <translation>Reinforcement selection</translation>
    </message>
    <message>
        <source>Зберегти звіт як...</source>
        <translation>Save report as...</translation>
    </message>
    <message>
        <source>Друк...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>Копіювати</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Перевірки в експорті</source>
        <translation>Checks in exports</translation>
    </message>
    <message>
        <source>Додавати таблицю перевірок у кінець звіту у форматах HTML і PDF та при друці</source>
        <translation>Add the table of checks at the end of HTML and PDF exports and printouts</translation>
    </message>
    <message>
        <source>Зберегти звіт як</source>
        <translation>Save report as</translation>
    </message>
    <message>
        <source>Документ RTF (*.rtf)</source>
        <translation>RTF document (*.rtf)</translation>
    </message>
    <message>
        <source>Сторінка HTML (*.html *.htm)</source>
        <translation>HTML page (*.html *.htm)</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Звіт можна зберегти у форматах RTF, HTML і PDF: назва файлу &quot;%1&quot; не закінчується на .rtf, .html чи .pdf.</source>
        <translation>The report can be saved as RTF, HTML or PDF: the file name &quot;%1&quot; does not end in .rtf, .html or .pdf.</translation>
    </message>
    <message>
        <source>Звіт не вдалося зберегти: %1</source>
        <translation>The report could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>TReportPage</name>
    <message>
        <source>Алгоритм</source>
        <translation>Algorithm</translation>
    </message>
    <message>
        <source>Таблиця </source>
        <translation>Table </translation>
    </message>
    <message>
        <source>Графік </source>
        <translation>Chart </translation>
    </message>
    <message>
        <source>Перевірки</source>
        <translation>Checks</translation>
    </message>
    <message>
        <source>Найбільша частка граничного значення: %1 (%2) — %3</source>
        <translation>Largest share of a limit: %1 (%2) — %3</translation>
    </message>
    <message>
        <source>Перевірок з часткою граничного значення немає</source>
        <translation>No checks with a share of their limit</translation>
    </message>
</context>
<context>
    <name>TTasksForm</name>
    <message>
        <source>Метал</source>
        <translation>Metal</translation>
    </message>
    <message>
        <source>Залізобетон</source>
        <translation>Reinforced concrete</translation>
    </message>
    <message>
        <source>Камяні Констр.</source>
        <translation>Masonry</translation>
    </message>
    <message>
        <source>Дерево</source>
        <translation>Timber</translation>
    </message>
    <message>
        <source>Фундаменти</source>
        <translation>Foundations</translation>
    </message>
    <message>
        <source>Стерти Агоритм</source>
        <translation>Delete Algorithm</translation>
    </message>
    <message>
        <source>Алгоритм &quot;%1&quot; належить закладці №%2, якої немає на палітрі.</source>
        <translation>Algorithm &quot;%1&quot; belongs to tab No. %2, which the palette does not have.</translation>
    </message>
    <message>
        <source>Перевірти правельність імені алгоритму, або видаліть кнопку</source>
        <translation>Check the algorithm&apos;s file name, or delete the button</translation>
    </message>
    <message>
        <source>Списку задач не існує.</source>
        <translation>The task list does not exist.</translation>
    </message>
    <message>
        <source>Задача &quot;%1&quot; не зареєстрована</source>
        <translation>Task &quot;%1&quot; is not registered</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; записано для старішої версії алгоритму: значення, яких у ньому немає, залишено такими, як були.</source>
        <translation>File &quot;%1&quot; was written for an older version of the algorithm: the values it lacks were left as they were.</translation>
    </message>
</context>
</TS>
